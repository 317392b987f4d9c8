// The side panel: the rest of the Mac (apps, permissions, language, Control Center, where
// Tuckly is installed, faults) and views of what the app and the system hold now.

import { h, json, keep, morphChildren } from './dom.js';
import { hiddenReason, kFaultLabels, kFaultWords, kFrameworkChoices } from './words.js';
import { send } from './api.js';

const kApplications = '/Applications/Tuckly.app';
const kDownloads = (home) => `${home}/Downloads/Tuckly.app`;
// The Control Center marks an item shown in the menu bar with bit 2 of its value.
const kShownBit = 2;
// The languages as the Language & Region settings list them, each in its own words.
const kLanguageNames = {
  en: 'English', de: 'Deutsch', fr: 'Français', es: 'Español', it: 'Italiano', ja: '日本語',
  ko: '한국어', 'zh-Hans': '简体中文', 'pt-BR': 'Português (Brasil)',
};

// A closed section holds only its title: `content` builds the rest when it is open, so that an
// update costs what a person can see.
function section(id, title, open, content) {
  return h('details', { id, open }, h('summary', {}, title), open ? content() : null);
}

function button(label, command, extra = {}) {
  return h('button', { type: 'button', onclick: () => send(command), ...extra }, label);
}

function waitUntil(test, state) {
  return new Promise((resolve) => {
    const check = (event) => {
      if (test(event.detail)) {
        window.removeEventListener('tuckly-state', check);
        resolve();
      }
    };
    if (test(state())) resolve();
    else window.addEventListener('tuckly-state', check);
  });
}

export class Panel {
  constructor(root) {
    this.root = root;
    this.state = null;
    this.timeline = [];
    this.openSections = new Set(['tuckly', 'apps', 'restriction', 'inventory', 'glyphs']);
    // The glyph pictures by URL, kept across renders so that each is fetched once.
    this.glyphImages = new Map();
    // The system's counts as the states brought them, for the last minute's rates.
    this.statsSamples = [];
    // A section that opens is built at once, not at the next update ('toggle' does not bubble).
    root.addEventListener('toggle', (event) => {
      if (event.target.open && this.state && !this.openSections.has(event.target.id)) this.render(this.state);
    }, true);
  }

  addTimeline(lines) {
    this.timeline.push(...lines);
    const list = this.root.querySelector('#timeline ol');
    if (list) {
      list.querySelector('.nothing')?.remove();
      for (const line of lines) list.append(timelineLine(line));
      list.scrollTop = list.scrollHeight;
    }
  }

  // A new stream sends the whole timeline again.
  clearTimeline() {
    this.timeline = [];
    this.root.querySelector('#timeline ol')?.replaceChildren();
  }

  render(state) {
    this.state = state;
    recordStats(this.statsSamples, state);
    for (const details of this.root.querySelectorAll('details')) {
      if (details.open) this.openSections.add(details.id);
      else this.openSections.delete(details.id);
    }
    const open = (id) => this.openSections.has(id);
    const scroll = this.root.scrollTop;
    morphChildren(this.root, h('div', {},
      this.tuckly(state, open('tuckly')),
      this.apps(state, open('apps')),
      this.permissions(state, open('permissions')),
      this.language(state, open('language')),
      this.controlCenter(state, open('controlcenter')),
      this.faults(state, open('faults')),
      section('restriction', 'Restriction in force', open('restriction'), () => restrictionView(state.restriction)),
      section('inventory', 'Inventory', open('inventory'), () => (state.inventory == null
        ? h('p', { class: 'secondary' }, 'No inventory: Tuckly is not running.') : inventoryView(state))),
      section('glyphs', 'Glyph store', open('glyphs'), () => this.glyphs(state)),
      section('activity', 'Activity', open('activity'), () => activityView(state.stats, this.statsSamples)),
      section('defaults', 'Stored settings', open('defaults'), () => json(state.defaults)),
      section('files', 'Files', open('files'), () => json(state.files ?? {})),
      section('timeline', 'Timeline', open('timeline'), () => h('ol',
        { class: 'timeline', tabindex: '0', 'aria-label': 'System log' },
        this.timeline.length ? this.timeline.map(timelineLine) : h('li', { class: 'nothing' }, 'Nothing yet'))),
    ));
    this.root.scrollTop = scroll;
    const list = this.root.querySelector('#timeline ol');
    if (list) list.scrollTop = list.scrollHeight;
  }

  tuckly(state, open) {
    const home = state.files ? Object.keys(state.files).find((path) => path.endsWith('/.Trash'))?.replace(/\/\.Trash$/, '') : null;
    const inApplications = state.bundlePath?.startsWith('/Applications/');
    // After an uninstall the bundle is gone: a launch puts a fresh copy there first.
    const reinstalls = !state.running && state.bundleInstalled === false;
    const relaunch = async () => {
      if (state.running) {
        const answer = await send({ cmd: 'quit' });
        if (!answer.ok) return;
        await waitUntil((current) => current && !current.running, () => this.state);
      }
      send({ cmd: 'launch' });
    };
    return section('tuckly', 'Tuckly', open, () => [
      h('dl', {},
        h('dt', {}, 'Running'), h('dd', { id: 'tuckly-running' }, state.running ? `yes, pid ${state.pid}` : 'no'),
        h('dt', {}, 'Runs from'), h('dd', { id: 'tuckly-bundle' }, reinstalls
          ? `nowhere: ${state.bundlePath} is in the Trash` : state.bundlePath ?? '—'),
        h('dt', {}, 'State'), h('dd', {}, state.isHidden == null ? '—'
          : state.showingAll ? 'everything shown' : state.isHidden ? 'hidden' : 'shown')),
      h('div', { class: 'buttons' },
        button(reinstalls ? 'Reinstall and launch' : 'Launch', { cmd: 'launch' }, {
          disabled: state.running,
          title: reinstalls ? `Tuckly.app is no longer at ${state.bundlePath}: launching puts a fresh copy there first, as installing it again would.` : null,
        }),
        button('Quit', { cmd: 'quit' }, { disabled: !state.running }),
        // Nothing to quit once Tuckly has quit; after an uninstall, "Reinstall and launch" says
        // what a launch does.
        h('button', { type: 'button', onclick: relaunch, disabled: !state.running }, 'Quit and launch again')),
      h('p', { class: 'secondary' }, 'Move Tuckly (takes effect at the next launch):'),
      h('div', { class: 'buttons' },
        button('Into /Applications', { cmd: 'install', path: kApplications }, { disabled: inApplications }),
        home ? button('Out to ~/Downloads', { cmd: 'install', path: kDownloads(home) }, { disabled: !inApplications }) : null)]);
  }

  apps(state, open) {
    return section('apps', 'Apps', open, () => {
      const rows = (state.apps ?? []).filter((app) => !app.isTuckly).map((app) => h('tr', { dataset: { pid: app.pid } },
        h('td', { title: app.key }, app.name),
        h('td', {}, app.pid),
        h('td', {}, app.items),
        h('td', {},
          h('label', { title: 'Every Accessibility request takes 400 ms' },
            h('input', {
              type: 'checkbox', checked: app.latencyMs > 0, 'aria-label': `${app.name} slow`,
              onchange: (event) => send({ cmd: 'app', action: 'respond', pid: app.pid, latencyMs: event.target.checked ? 400 : 0 }),
            }), 'slow'),
          h('label', { title: 'Accessibility requests wait out the timeout' },
            h('input', {
              type: 'checkbox', checked: app.hung, 'aria-label': `${app.name} hung`,
              onchange: (event) => send({ cmd: 'app', action: 'respond', pid: app.pid, hung: event.target.checked }),
            }), 'hung')),
        h('td', {}, button('Quit', { cmd: 'app', action: 'quit', pid: app.pid }, { 'aria-label': `Quit ${app.name}` }))));
      // Built once, so that what a person types survives the updates.
      this.startForm ??= this.startAppForm();
      return [
        h('table', { class: 'apps' },
          h('thead', {}, h('tr', {}, ['App', 'pid', 'Items', 'Responds', ''].map((title) => h('th', {}, title)))),
          h('tbody', {}, rows)),
        h('p', { class: 'secondary' }, 'Start an app:'), keep(this.startForm)];
    });
  }

  startAppForm() {
    return h('form', {
    class: 'start-app',
    onsubmit: (event) => {
      event.preventDefault();
      const data = new FormData(event.target);
      const name = String(data.get('name')).trim();
      const bundleID = String(data.get('bundleID')).trim();
      const folder = data.get('inApplications') ? '/Applications' : `/Users/Shared`;
      const pids = (this.state.apps ?? []).map((app) => app.pid);
      send({
        cmd: 'app', action: 'launch',
        app: {
          pid: Math.max(600, ...pids) + 1, name, bundleID: bundleID || null, policy: 'accessory',
          executable: `${folder}/${name}.app/Contents/MacOS/${name}`,
          items: Array.from({ length: Number(data.get('items')) }, () => ({ width: 22 })),
        },
      });
      // Ready for the next app.
      event.target.reset();
    },
  },
  h('input', { name: 'name', required: true, placeholder: 'Name', 'aria-label': 'App name' }),
  h('input', { name: 'bundleID', placeholder: 'com.example.app', 'aria-label': 'Bundle identifier' }),
  h('input', { name: 'items', type: 'number', min: 0, max: 4, value: 1, 'aria-label': 'Items' }),
  h('label', {}, h('input', { name: 'inApplications', type: 'checkbox', checked: true }), 'in /Applications'),
  h('button', { type: 'submit' }, 'Start'));
  }

  // The pictures the app keeps for the second row: per app key, its shots in index order, each
  // shown as the store holds it (served from the store itself), at its width in points.
  glyphs(state) {
    if (state.glyphs == null) {
      return h('p', { class: 'secondary' }, 'No glyph store: Tuckly is not running.');
    }
    const { capturedAt, apps = {} } = state.glyphs;
    const names = new Map((state.apps ?? []).map((app) => [app.key, app.name]));
    const used = new Map();
    const rows = Object.entries(apps).map(([key, shots]) => h('tr', { dataset: { key } },
      h('td', { title: key }, names.get(key) ?? key),
      h('td', { class: 'count' }, shots.length),
      h('td', { class: 'pictures' }, shots.map((shot) => {
        // Named by the capture, so that a new picture under the same index is fetched anew.
        const url = `/glyphs/${encodeURIComponent(key)}/${shot.index}.png?capturedAt=${capturedAt}`;
        const image = this.glyphImages.get(url) ?? glyphImage(url, key, shot);
        used.set(url, image);
        return keep(image);
      }))));
    this.glyphImages = used;
    return h('div', { class: 'glyph-store' },
      h('p', { id: 'glyphs-status' },
        capturedAt == null ? 'Nothing stored yet.' : `Last stored capture at ${capturedAt.toFixed(2)} s.`,
        state.capturing ? h('span', { class: 'capturing' }, ' Capturing now…') : null),
      rows.length ? h('table', { class: 'glyphs' },
        h('thead', {}, h('tr', {}, ['App', 'Shots', 'Pictures'].map((title) => h('th', {}, title)))),
        h('tbody', {}, rows)) : null);
  }

  permissions(state, open) {
    const permissions = state.permissions ?? {};
    const toggle = (name, title) => h('label', { class: 'row' },
      h('input', {
        type: 'checkbox', checked: permissions[name], 'aria-label': title,
        onchange: (event) => send({ cmd: 'permission', [name]: event.target.checked }),
      }), title);
    return section('permissions', 'Privacy permissions', open,
      () => [toggle('accessibility', 'Accessibility'), toggle('screenRecording', 'Screen Recording')]);
  }

  language(state, open) {
    const language = state.language ?? {};
    const names = [...new Set([...(language.bundle ?? []), language.system].filter(Boolean))];
    const waiting = language.app != null && language.app !== language.system;
    return section('language', 'Language & Region', open, () => [
      h('label', { class: 'row' }, 'Preferred language ',
        h('select', {
          id: 'system-language', 'aria-label': 'Preferred language',
          onchange: (event) => send({ cmd: 'language', language: event.target.value }),
        }, names.map((name) => h('option', { value: name, selected: name === language.system },
          kLanguageNames[name] ?? name)))),
      // As on a Mac, an app reads the language at launch.
      h('p', { class: 'secondary', id: 'language-note' }, waiting
        ? `Tuckly still shows ${kLanguageNames[language.app] ?? language.app}: it takes the new language when it is launched again.`
        : 'Tuckly takes a new language when it is launched again.')]);
  }

  controlCenter(state, open) {
    return section('controlcenter', 'Control Center', open, () => [
      h('p', { class: 'secondary' }, 'Which system items the Control Center shows in the menu bar.'),
      (state.controlCenter ?? []).map((item) => h('label', {
        class: 'row', title: `${item.ccKey}: ${item.value ?? 'not set'} in the Control Center's preferences`,
      },
        h('input', {
          type: 'checkbox', checked: typeof item.value === 'number' && (item.value & kShownBit) !== 0,
          'aria-label': `${item.title} in the menu bar`,
          onchange: (event) => send({ cmd: 'controlCenter', item: item.key, value: event.target.checked ? 18 : 8 }),
        }), item.title))]);
  }

  faults(state, open) {
    return section('faults', 'Faults', open, () => {
      const faults = state.faults ?? {};
      const controls = Object.entries(faults).map(([name, value]) => {
        const words = kFaultWords[name] ?? '';
        const label = kFaultLabels[name] ?? name;
        const explained = (...content) => h('div', { class: 'fault', dataset: { fault: name } },
          h('label', { class: 'row' }, ...content), words ? h('p', { class: 'fault-words' }, words) : null);
        if (typeof value === 'boolean') {
          return explained(h('input', {
            type: 'checkbox', checked: value,
            onchange: (event) => send({ cmd: 'fault', [name]: event.target.checked }),
          }), label);
        }
        if (typeof value === 'number') {
          return explained(label, h('input', {
            type: 'number', step: 0.05, min: 0, value,
            onchange: (event) => send({ cmd: 'fault', [name]: Number(event.target.value) }),
          }));
        }
        return explained(label, h('select', {
          onchange: (event) => send({ cmd: 'fault', [name]: event.target.value }),
        }, Object.entries(kFrameworkChoices).map(([option, words]) => h('option', {
          value: option, selected: option === value,
        }, words))));
      });
      return [
        h('p', { class: 'secondary' }, 'The framework is loaded at launch: switch it, then quit and launch again.'),
        controls];
    });
  }
}

function glyphImage(url, key, shot) {
  const [pixelWidth, pixelHeight] = shot.pixelSize;
  const height = pixelWidth > 0 ? (pixelHeight * shot.width) / pixelWidth : 0;
  return h('img', {
    class: 'glyph', src: url, alt: `${key}, item ${shot.index}`,
    title: `item ${shot.index}: x ${shot.x}, ${shot.width} points wide, ${pixelWidth} × ${pixelHeight} pixels`,
    dataset: { key, index: shot.index },
    style: { width: `${shot.width}px`, height: `${height}px` },
  });
}

function restrictionView(restriction) {
  if (!restriction) return null;
  return h('div', { class: 'restriction' },
    h('p', { id: 'restriction-status' }, !restriction.available ? 'The framework is unavailable.'
      : restriction.active ? 'An assertion is in force.' : 'No assertion: everything is shown.'),
    restriction.allowedBundleIDs ? [
      h('h4', {}, 'Allowed identifiers'),
      h('ul', { id: 'allowed-ids' }, restriction.allowedBundleIDs.map((id) => h('li', {}, id))),
      h('h4', {}, 'Hidden system item codes'),
      h('p', { id: 'hidden-codes' }, restriction.hiddenSystemItems.join(', ') || 'none'),
    ] : null);
}

// The last scan, with where each app's items are now: on the bar, or why they are off it (in
// short, and in full when the pointer rests on the row).
function inventoryView(state) {
  return h('table', { class: 'inventory' },
    h('thead', {}, h('tr', {}, ['Name', 'Items', 'Where'].map((title) => h('th', {}, title)))),
    h('tbody', {}, state.inventory.map((app) => {
      const reason = hiddenReason(state, app.key);
      return h('tr', { dataset: { key: app.key, id: app.key }, title: reason ?? 'On the bar.', class: reason ? 'off-bar' : '' },
        h('td', { title: app.key }, app.name), h('td', {}, app.itemCount),
        h('td', { class: 'where' }, reason ? reason.split(/[:(.]/)[0].trim() : 'on the bar'));
    })));
}

// One sample per state: the requests to other apps and Tuckly's wake-ups so far. The oldest
// kept is the newest one at least a minute old, so the rates cover the last minute.
function recordStats(samples, state) {
  if (!state.stats || state.time == null) return;
  const sample = { time: state.time, requests: state.stats.otherApps.accessibilityRequests, wakeUps: state.stats.tuckly.wakeUps };
  const last = samples.at(-1);
  // A new simulator counts from zero again.
  if (last && (sample.time < last.time || sample.requests < last.requests || sample.wakeUps < last.wakeUps)) samples.length = 0;
  samples.push(sample);
  while (samples.length > 2 && samples[1].time <= sample.time - 60) samples.shift();
}

function activityView(stats, samples) {
  if (!stats) return null;
  const first = samples[0];
  const last = samples.at(-1);
  const span = first && last ? last.time - first.time : 0;
  const perMinute = (field) => (span >= 1 ? `${Math.round(((last[field] - first[field]) * 60) / span)} a minute` : '—');
  return h('div', { class: 'activity' },
    h('dl', {},
      h('dt', {}, 'Accessibility requests to other apps'), h('dd', { id: 'activity-requests' }, perMinute('requests')),
      h('dt', {}, 'Tuckly’s wake-ups'), h('dd', { id: 'activity-wakeups' }, perMinute('wakeUps'))),
    h('p', { class: 'secondary' }, `Over the last ${Math.round(span)} s. Since the start: `
      + `${stats.otherApps.accessibilityRequests} requests, ${stats.tuckly.wakeUps} wake-ups, `
      + `${stats.tuckly.windowListRequests} window lists, ${stats.tuckly.captures} captures.`));
}

function timelineLine(line) {
  return h('li', { class: `process-${line.process}` },
    h('span', { class: 'time' }, line.time.toFixed(2)),
    h('span', { class: 'process' }, line.process),
    h('span', { class: 'message' }, line.message));
}
