// What the page says in words: the state line under the title, the footer after each command,
// why an item is off the bar, and what each fault does.

function count(number, one, many) {
  return `${number} ${number === 1 ? one : many}`;
}

// A permission as System Settings names it, from its name in the script protocol.
const permissionTitle = (name) => (name === 'screenRecording' ? 'Screen Recording' : 'Accessibility');

// Whether any app is set to hide, with the button or always: until then a click on the toggle
// has nothing to hide, and Settings is the next step.
function somethingToHide(state) {
  return Object.values(state.defaults?.itemModes ?? {}).some((mode) => mode === 'toggled' || mode === 'always');
}

const kRefusal = "Couldn't hide items";

// The state line: what Tuckly does now and the next step, said once per change of state (the
// countdown is apart: countdownWords).
export function describeState(state) {
  if (!state.running && state.bundleInstalled === false) {
    return 'Tuckly is not installed any more (the uninstaller put it in the Trash): “Reinstall and launch” in the side panel puts a fresh copy back.';
  }
  if (!state.running) return 'Tuckly is not running: start it with “Launch” in the side panel.';
  if (state.isHidden == null) return 'Tuckly is starting…';
  if (state.restriction && !state.restriction.available) {
    return 'Tuckly runs, but the system’s hiding framework is missing: nothing can be hidden.';
  }
  if (state.permissions && !state.permissions.accessibility) {
    return 'Tuckly cannot see the menu bar’s apps without Accessibility: control-click the toggle, choose “Settings…” and press “Allow…” beside Accessibility.';
  }
  const offBar = (state.apps ?? []).filter((app) => !app.isTuckly && app.items > 0
    && !(state.menubar ?? []).some((item) => item.key === app.key)).length;
  if (state.temporarilyShown) {
    const name = (state.apps ?? []).find((app) => app.key === state.temporarilyShown)?.name ?? state.temporarilyShown;
    return `${name} is back on the bar for a moment (picked from the second row); a click elsewhere hides it again.`;
  }
  if (state.showingAll) {
    const refused = (state.alerts ?? []).at(-1)?.message === kRefusal;
    return refused ? 'Everything is shown: the system refused to hide. A click on the toggle tries again.'
      : 'Everything is shown. Click the toggle to hide the items set to hide.';
  }
  if (state.isHidden) {
    return `Items are hidden: ${count(offBar, 'app is', 'apps are')} off the bar. Click the toggle to show them.`;
  }
  if (!somethingToHide(state)) {
    return 'Nothing is set to hide yet: control-click the toggle and choose “Settings…” to pick the apps to hide.';
  }
  return 'Items are shown. Click the toggle to hide the ones set to “Hide with the button”.';
}

// The auto-hide's countdown, beside the state line while it is armed.
export function countdownWords(state, secondsLeft) {
  if (!state.running || state.isHidden !== false || state.showingAll) return '';
  return `They hide by themselves in ${count(secondsLeft, 'second', 'seconds')}.`;
}

// The first visit's hint under the toggle: the next step that works from where Tuckly is.
export function hintWords(state) {
  const gestures = 'Right-click opens the second row, option-click shows everything, control-click opens its menu.';
  if (!somethingToHide(state)) {
    return `This is Tuckly. Nothing hides yet: control-click it and choose “Settings…” to pick the apps to hide, then click it. ${gestures}`;
  }
  return `This is Tuckly: click it to hide or show the apps you picked. ${gestures}`;
}

// After a command's words: what Tuckly still waits for, as the newest state says (another page
// may have answered it since).
export function waitingWords(state) {
  if ((state.alerts ?? []).some((alert) => alert.open)) return ' Tuckly now waits for an answer in an alert.';
  if ((state.menus ?? []).some((menu) => menu.entries)) return ' Tuckly now waits in its menu.';
  return '';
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

// Each fault's label, in words, and one line on what switching it on does.
export const kFaultLabels = {
  restriction: 'Hiding framework',
  configurationFails: 'Configuration fails',
  activationRefused: 'Hiding refused',
  activationDelaySeconds: 'Hiding delay (s)',
  trashFails: 'Trash fails',
  copyFails: 'Copy fails',
  renameFails: 'Putting the copy in place fails',
  recycleFails: 'Uninstaller’s Trash fails',
  loginItemFails: 'Login item fails',
  pressFails: 'Press from the row fails',
  toggleWithoutButton: 'Toggle without a button',
  captureFails: 'Capture fails',
  captureNeverAnswers: 'Capture never answers',
  captureDelaySeconds: 'Capture delay (s)',
};

// The hiding framework's states, as the Faults section offers them.
export const kFrameworkChoices = {
  available: 'Present',
  missing: 'Missing',
  missingClass: 'Present, without its class',
  missingSelector: 'Present, not answering its method',
};

// A fault switched, in words: on or off, or set to a number or to the framework's state.
function faultSetWords(name, value) {
  const label = `the fault “${kFaultLabels[name] ?? name}”`;
  if (typeof value === 'boolean') return `turned ${label} ${value ? 'on' : 'off'}`;
  if (name === 'restriction') return `set ${label} to “${kFrameworkChoices[value] ?? value}”`;
  return `set ${label} to ${value}`;
}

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

// Every app's name by pid and by key, kept after the app has gone, so that the words after
// quitting it still name it.
const appNames = new Map();
export function rememberAppNames(state) {
  for (const app of state.apps ?? []) {
    appNames.set(app.pid, app.name);
    appNames.set(app.key, app.name);
  }
}

function appName(state, pid) {
  return (state?.apps ?? []).find((app) => app.pid === pid)?.name ?? appNames.get(pid) ?? `the app ${pid}`;
}

// A Settings row's words: the app's name and the mode's title, as the window shows them.
function modeWords(state, key, mode) {
  const settings = (state?.windows ?? []).find((window) => window.kind === 'settings')?.view;
  const row = settings?.sections?.[0]?.rows?.find((each) => each.key === key);
  const title = row?.choices?.find((choice) => choice.mode === mode)?.title ?? mode;
  return `set ${row?.name ?? appNames.get(key) ?? key} to “${title}”`;
}

function linkWords(state, index) {
  const settings = (state?.windows ?? []).find((window) => window.kind === 'settings')?.view;
  const link = settings?.sections?.[1]?.rows?.find((row) => row.index === index);
  return `opened “${link?.name ?? 'the link'}”${link?.url ? `: on a Mac the browser shows ${link.url}` : ''}`;
}

// A key with its modifiers as a Mac's menus write it: "⌃⌥R".
const kModifierSymbols = { control: '⌃', option: '⌥', shift: '⇧', command: '⌘' };
function shortcutWords(key, modifiers = []) {
  const held = Object.entries(kModifierSymbols).filter(([name]) => modifiers.includes(name));
  return `${held.map(([, symbol]) => symbol).join('')}${key}`;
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
    case 'language': return `set the system’s language to ${command.language} (Tuckly takes it at its next launch)`;
    case 'prompt': return `answered the system’s ${permissionTitle(command.permission)} prompt with “${command.button}”`;
    case 'controlCenter': {
      const title = (state?.controlCenter ?? []).find((item) => item.key === command.item)?.title ?? command.item;
      return `${command.value & 2 ? 'put' : 'took'} ${title} ${command.value & 2 ? 'in' : 'out of'} the menu bar`;
    }
    case 'fault': return Object.entries(command).filter(([name]) => name !== 'cmd')
      .map(([name, value]) => faultSetWords(name, value)).join(', ');
    case 'settings': return {
      setMode: modeWords(state, command.key, command.mode),
      setAutoHide: command.seconds ? `set the auto-hide to ${command.seconds} seconds` : 'turned the auto-hide off',
      setHideOnLaunch: `turned “hide on launch” ${command.value ? 'on' : 'off'}`,
      setLaunchAtLogin: `turned “launch at login” ${command.value ? 'on' : 'off'}`,
      allow: `pressed “Allow…” for ${permissionTitle(command.permission)}: the system asks in its own prompt, shown when macOS would`,
      link: linkWords(state, command.index),
      refresh: 'refreshed the list in Settings',
      uninstall: 'pressed “Uninstall…” in Settings',
      recheck: 'pressed “Recheck” in Settings',
    }[command.action] ?? `used Settings (${command.action})`;
    case 'app': return {
      quit: `quit ${appName(state, command.pid)}`,
      launch: `started ${command.app?.name ?? 'an app'}`,
      respond: `made ${appName(state, command.pid)} ${command.hung ? 'hang' : command.latencyMs ? 'slow' : 'respond normally'}`,
    }[command.action] ?? `changed ${appName(state, command.pid)}`;
    case 'type': return command.text != null ? `typed “${command.text}” in the second row’s search`
      : `pressed ${command.key} in the second row`;
    case 'key': return `pressed ${shortcutWords(command.key, command.modifiers)} on the keyboard`;
    default: return `sent “${command.cmd}”`;
  }
}

// The footer after a command: what happened, in words (`words` when the page knows better than
// the command). What Tuckly waits for is added from the newest state: waitingWords.
export function describeAnswer(command, answer, state, words) {
  const done = words ?? what(command, state);
  const sentence = done.charAt(0).toUpperCase() + done.slice(1);
  if (!answer.ok) return { ok: false, text: `Nothing happened: ${answer.error} (you ${done}).` };
  return { ok: true, text: `${sentence}.` };
}
