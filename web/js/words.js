// What the page says in words: the state line under the title, the footer after each command,
// why an item is off the bar, and what each fault does.

function count(number, one, many) {
  return `${number} ${number === 1 ? one : many}`;
}

// A permission as System Settings names it, from its name in the script protocol.
const permissionTitle = (name) => (name === 'screenRecording' ? 'Screen Recording' : 'Accessibility');

// The state line: what Tuckly does now, with the seconds left before the auto-hide.
export function describeState(state, secondsLeft) {
  if (!state.running && state.bundleInstalled === false) {
    return 'Tuckly is not installed any more (the uninstaller put it in the Trash): “Reinstall and launch” in the side panel puts a fresh copy back.';
  }
  if (!state.running) return 'Tuckly is not running: start it with “Launch” in the side panel.';
  if (state.isHidden == null) return 'Tuckly is starting…';
  if (state.restriction && !state.restriction.available) {
    return 'Tuckly runs, but the system’s hiding framework is missing: nothing can be hidden.';
  }
  const offBar = (state.apps ?? []).filter((app) => !app.isTuckly && app.items > 0
    && !(state.menubar ?? []).some((item) => item.key === app.key)).length;
  if (state.temporarilyShown) {
    const name = (state.apps ?? []).find((app) => app.key === state.temporarilyShown)?.name ?? state.temporarilyShown;
    return `${name} is back on the bar for a moment (picked from the second row); a click elsewhere hides it again.`;
  }
  if (state.showingAll) return 'Everything is shown. Option-click the toggle again to go back to hiding.';
  if (state.isHidden) {
    return `Items are hidden: ${count(offBar, 'app is', 'apps are')} off the bar. Click the toggle to show them.`;
  }
  let text = 'Items are shown. Click the toggle to hide the ones set to “Hide with the button”.';
  if (secondsLeft != null) text += ` They hide by themselves in ${count(secondsLeft, 'second', 'seconds')}.`;
  return text;
}

const kMenuBarAgent = 'com.apple.MenuBarAgent';

// Why an app's items are off the bar, or null when they are on it.
export function hiddenReason(state, key) {
  if ((state.menubar ?? []).some((item) => item.key === key)) return null;
  // The menu-bar agent's items are the clock and the system items, under keys of their own.
  if (key === kMenuBarAgent) return null;
  const mode = state.defaults?.itemModes?.[key];
  const app = (state.apps ?? []).find((each) => each.key === key);
  if (key.startsWith('process:') || (app && !app.bundleID)) {
    return 'No bundle identifier: the system cannot allow it, so it is hidden whenever Tuckly hides anything.';
  }
  if (app?.bundlePath && !app.bundlePath.startsWith('/Applications/') && state.restriction?.active) {
    return 'Not in /Applications: the system only keeps the items of allowed apps that run from there.';
  }
  if (mode === 'always') return 'Always hidden (its mode in Settings).';
  if (mode === 'toggled' && state.isHidden) return 'Hidden with the button: click the toggle to show it.';
  return 'Off the bar.';
}

// One line per fault: what switching it on does.
export const kFaultWords = {
  restriction: 'The system’s hiding framework: present, or missing in one of three ways (read at launch).',
  configurationFails: 'The framework cannot make its configuration, so nothing is hidden.',
  activationRefused: 'The system refuses every request to hide, with an error.',
  activationDelaySeconds: 'How long the system takes to answer a request to hide, in seconds.',
  trashFails: 'Moving a file to the Trash fails (replacing an older copy in /Applications).',
  copyFails: 'Copying Tuckly into /Applications fails.',
  renameFails: 'Putting the new copy of Tuckly in place in /Applications fails.',
  recycleFails: 'The uninstaller cannot move files to the Trash.',
  loginItemFails: 'Turning “Launch at login” on or off fails.',
  pressFails: 'Pressing an item from the second row fails.',
  toggleWithoutButton: 'The menu bar gives Tuckly’s toggle no button (from the next launch).',
  captureFails: 'Every picture of the menu bar fails, so the second row has no pictures.',
  captureDelaySeconds: 'How long a picture of the menu bar takes, in seconds.',
  captureNeverAnswers: 'The system never answers a picture of the menu bar; each one is given up after 5 seconds.',
};

function appName(state, pid) {
  return (state?.apps ?? []).find((app) => app.pid === pid)?.name ?? `the app ${pid}`;
}

function what(command, state) {
  const keys = command.modifiers?.length ? `${command.modifiers.join('-')}-` : '';
  switch (command.cmd) {
    case 'click': return `${keys}${command.button === 'right' ? 'right-' : ''}clicked Tuckly’s toggle`;
    case 'mouse': return `${keys}${command.event === 'rightDown' ? 'right-' : ''}clicked the screen at ${command.x}, ${command.y}`;
    case 'menu': return command.dismiss ? 'closed Tuckly’s menu' : `chose “${command.title}”`;
    case 'answer': return `answered “${command.button}”`;
    case 'close': return `closed the ${command.title} window`;
    case 'row': return command.tag != null ? 'picked an item in the second row' : `pressed “${command.button}” in the second row`;
    case 'launch': return 'launched Tuckly';
    case 'quit': return 'quit Tuckly';
    case 'install': return `moved Tuckly to ${command.path} (for the next launch)`;
    case 'permission': return `set ${Object.entries(command).filter(([name]) => name !== 'cmd')
      .map(([name, value]) => `${permissionTitle(name)} ${value ? 'on' : 'off'}`).join(', ')}`;
    case 'prompt': return `answered the system’s ${permissionTitle(command.permission)} prompt with “${command.button}”`;
    case 'controlCenter': return `${command.value & 2 ? 'put' : 'took'} ${command.item} ${command.value & 2 ? 'in' : 'out of'} the menu bar`;
    case 'fault': return `set the fault ${Object.entries(command).filter(([name]) => name !== 'cmd')
      .map(([name, value]) => `${name} to ${value}`).join(', ')}`;
    case 'settings': return {
      setMode: `set ${command.key} to “${command.mode}”`,
      setAutoHide: command.seconds ? `set the auto-hide to ${command.seconds} seconds` : 'turned the auto-hide off',
      setHideOnLaunch: `turned “hide on launch” ${command.value ? 'on' : 'off'}`,
      setLaunchAtLogin: `turned “launch at login” ${command.value ? 'on' : 'off'}`,
      allow: `pressed “Allow…” for ${permissionTitle(command.permission)}: the system asks in its own prompt, shown when macOS would`,
    }[command.action] ?? `used Settings (${command.action})`;
    case 'app': return {
      quit: `quit ${appName(state, command.pid)}`,
      launch: `started ${command.app?.name ?? 'an app'}`,
      respond: `made ${appName(state, command.pid)} ${command.hung ? 'hang' : command.latencyMs ? 'slow' : 'respond normally'}`,
    }[command.action] ?? `changed ${appName(state, command.pid)}`;
    default: return `sent “${command.cmd}”`;
  }
}

const kBlocked = { alert: 'an alert', menu: 'a menu' };

// The footer after a command: what happened, in words.
export function describeAnswer(command, answer, state) {
  const done = what(command, state);
  const sentence = done.charAt(0).toUpperCase() + done.slice(1);
  if (!answer.ok) return { ok: false, text: `Nothing happened: ${answer.error} (you ${done}).` };
  const waiting = answer.blocked ? ` Tuckly now waits for an answer in ${kBlocked[answer.blocked] ?? `its ${answer.blocked}`}.` : '';
  return { ok: true, text: `${sentence}.${waiting}` };
}
