// The simulated screens: each with its menu bar, the menus open on them, the second row, the
// app's windows and its modal alert. The bar is the simulated "Menubar" window's own pixels (the
// picture the screen capture sees) and the row the app's own panel as the window server draws
// it, each with invisible areas over its items and buttons, laid out from the state, to click;
// everything else is drawn from the state the simulator pushes. Every click goes back to the
// simulator as a command.

import { h } from './dom.js';
import { send } from './api.js';

// The width the page gives a status menu, to keep it on its screen.
const kMenuWidth = 220;

function tucklyKey(state) {
  return state.bundleID ?? 'process:Tuckly';
}

// What a modifier toggle on screen or a held key adds to a click.
function modifiersOf(event, onScreen) {
  const names = new Set(onScreen.take());
  if (event.altKey) names.add('option');
  if (event.ctrlKey) names.add('control');
  if (event.metaKey) names.add('command');
  if (event.shiftKey) names.add('shift');
  return [...names];
}

function bounds(screens) {
  const box = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
  for (const { frame: [x, y, w, height] } of screens) {
    box.left = Math.min(box.left, x);
    box.top = Math.min(box.top, y);
    box.right = Math.max(box.right, x + w);
    box.bottom = Math.max(box.bottom, y + height);
  }
  return box;
}

// The screens come as NSScreen gives them (bottom-left points, y upwards); the page, like the
// menu bar's items, works in top-left points measured from the main display's top edge.
function topLeftScreens(screens) {
  const mainHeight = screens[0].frame[3];
  return screens.map((screen) => {
    const [x, y, width, height] = screen.frame;
    return { ...screen, frame: [x, mainHeight - (y + height), width, height] };
  });
}

// A frame in the bottom-left points AppKit uses ([x, y, width, height]) in the page's top-left
// points.
function fromBottomLeft([x, y, width, height], mainHeight) {
  return { x, y: mainHeight - (y + height), width, height };
}

// What a control button of the row does, told by its symbol; by its place among the controls
// should the symbol be one this page does not know.
const kControlBySymbol = { eye: 'showAll', 'eye.slash': 'showAll', gearshape: 'settings', power: 'quit' };
const kControlsInOrder = ['showAll', 'settings', 'quit'];

function rowCommand(button, controlIndex) {
  if (button.kind === 'item') return { cmd: 'row', tag: button.tag };
  return { cmd: 'row', button: kControlBySymbol[button.symbol] ?? kControlsInOrder[controlIndex] };
}

// The mouse button of a DOM event as the simulator names its press.
function pressOf(event) {
  return event.button === 2 ? 'rightDown' : 'leftDown';
}

function rectOf(frame) {
  if (Array.isArray(frame)) return { x: frame[0], y: frame[1], width: frame[2], height: frame[3] };
  return frame;
}

export class Desktop {
  constructor(root, modifiers) {
    this.root = root;
    this.modifiers = modifiers;
    this.state = null;
    this.revision = 0;
    // Per screen: the bar's picture, kept across renders so that it is fetched only when the
    // bar changed, and what it showed then.
    this.barPictures = [];
    // The row's picture, kept the same way: fetched again only when the row changed.
    this.rowImage = null;
    window.addEventListener('resize', () => this.state && this.render(this.state, this.revision));
  }

  // revision: the state's number in the stream, which names the bar pictures drawn for it.
  render(state, revision) {
    this.state = state;
    this.revision = revision || this.revision + 1;
    const screens = topLeftScreens(state.screens?.length ? state.screens
      : [{ frame: [0, 0, 1512, 982], scale: 2, menuBarHeight: 24 }]);
    const box = bounds(screens);
    const width = box.right - box.left;
    const height = box.bottom - box.top;
    const available = Math.max(320, this.root.clientWidth - 16);
    const scale = Math.min(1, available / width);
    this.origin = { x: box.left, y: box.top };

    const surface = h('div', {
      class: 'surface', style: { width: `${width}px`, height: `${height}px`, transform: `scale(${scale})` },
    });
    screens.forEach((screen, index) => surface.append(this.screen(state, screen, index)));
    for (const window of state.windows ?? []) {
      if (window.visible) surface.append(this.window(state, window, screens));
    }
    for (const menu of state.menus ?? []) surface.append(this.menu(state, menu, screens));
    if (state.row?.visible) surface.append(this.row(state.row, screens));
    // A row that opens again, even just as it was, gets its picture anew.
    else if (this.rowImage) this.rowImage.shows = null;
    const holder = h('div', {
      class: 'surface-holder', style: { width: `${width * scale}px`, height: `${height * scale}px` },
    }, surface);
    const alert = (state.alerts ?? []).find((each) => each.open);
    if (alert) holder.append(this.alert(alert));
    this.root.replaceChildren(holder);
  }

  // A point of the surface in global top-left points.
  pointOf(event) {
    const surface = this.root.querySelector('.surface');
    const box = surface.getBoundingClientRect();
    const scale = box.width / surface.offsetWidth;
    return {
      x: Math.round((event.clientX - box.left) / scale + this.origin.x),
      y: Math.round((event.clientY - box.top) / scale + this.origin.y),
    };
  }

  place(frame) {
    return {
      left: `${frame.x - this.origin.x}px`, top: `${frame.y - this.origin.y}px`,
      width: `${frame.width}px`, height: `${frame.height}px`,
    };
  }

  screen(state, screen, index) {
    const [x, y, width, height] = screen.frame;
    const barHeight = screen.menuBarHeight ?? 24;
    const items = (state.menubar ?? []).filter((item) => item.screen === index);
    const bar = h('div', {
      class: 'menubar', style: { height: `${barHeight}px` }, dataset: { screen: index },
    }, this.barPicture(index, screen, items), items.map((item) => this.item(state, item, x, barHeight)));
    return h('div', {
      class: 'screen', dataset: { screen: index },
      style: this.place({ x, y, width, height }),
      onmousedown: (event) => {
        if (event.target.closest('.item, .window, .menu')) return;
        this.clickElsewhere(event);
      },
      oncontextmenu: (event) => event.preventDefault(),
    }, bar, h('div', { class: 'wallpaper' }));
  }

  // Screen `index`'s bar as the simulator draws it, fetched again only when the items on it
  // or the screen changed: the URL names the state's revision, so the browser never shows an
  // older picture.
  barPicture(index, screen, items) {
    const shows = JSON.stringify({ screen, items });
    let picture = this.barPictures[index];
    if (!picture) {
      const image = h('img', { class: 'bar-picture', alt: '', draggable: 'false' });
      // For tests and screenshots: the picture on screen is the one last asked for.
      image.addEventListener('load', () => { image.dataset.shown = image.dataset.requested; });
      picture = { image, shows: null };
      this.barPictures[index] = picture;
    }
    if (picture.shows !== shows) {
      picture.shows = shows;
      const url = `/screens/${index}/menubar.png?revision=${this.revision}`;
      picture.image.dataset.requested = url;
      picture.image.src = url;
    }
    return picture.image;
  }

  item(state, item, screenX, barHeight) {
    const isToggle = item.key === tucklyKey(state);
    const app = (state.apps ?? []).find((each) => each.key === item.key);
    let title = app?.name ?? item.key;
    if (isToggle) title = state.toggle?.tooltip ?? 'Tuckly';
    else if (item.key === 'clock') title = 'Clock';
    // Invisible: the bar's picture shows the item; this is where clicks on it land.
    const element = h('div', {
      class: `item${isToggle ? ' toggle' : ''}`,
      role: 'button', title,
      'aria-label': isToggle ? 'Tuckly toggle' : title,
      dataset: { key: item.key },
      style: { left: `${item.x - screenX}px`, width: `${item.width}px`, height: `${barHeight}px` },
    });
    if (isToggle) {
      element.addEventListener('click', (event) => this.clickToggle(event, 'left'));
      element.addEventListener('contextmenu', (event) => {
        event.preventDefault();
        this.clickToggle(event, 'right');
      });
    } else {
      element.addEventListener('click', (event) => this.mouse(event, 'leftDown'));
      element.addEventListener('contextmenu', (event) => {
        event.preventDefault();
        this.mouse(event, 'rightDown');
      });
    }
    return element;
  }

  clickToggle(event, button) {
    event.preventDefault();
    send({ cmd: 'click', button, modifiers: modifiersOf(event, this.modifiers) });
  }

  mouse(event, kind) {
    event.preventDefault();
    const { x, y } = this.pointOf(event);
    send({ cmd: 'mouse', event: kind, x, y, modifiers: modifiersOf(event, this.modifiers) });
  }

  // A press on the desktop away from the items, with either button: it closes Tuckly's menu,
  // and the system sees it where it happened (which closes the second row and ends a temporary
  // reveal).
  clickElsewhere(event) {
    if (event.button !== 0 && event.button !== 2) return;
    const ownMenuOpen = (this.state.menus ?? []).some((menu) => menu.entries);
    if (ownMenuOpen) {
      send({ cmd: 'menu', dismiss: true });
      return;
    }
    this.mouse(event, pressOf(event));
  }

  // The second row: the app's panel as the simulator draws it, with a button over each of its
  // buttons where the state places them. Its clicks are the app's own, so the system's
  // outside-click monitors never see them.
  row(row, screens) {
    const frame = fromBottomLeft(row.frame, screens[0].frame[3]);
    let controlIndex = 0;
    const buttons = row.buttons.map((button) => {
      const command = rowCommand(button, button.kind === 'item' ? -1 : controlIndex++);
      const place = fromBottomLeft(button.frame, frame.height);
      return h('button', {
        type: 'button', class: `row-button ${button.kind}`,
        title: button.tooltip || null, 'aria-label': button.tooltip || button.title || button.symbol,
        dataset: { kind: button.kind, tag: button.tag, symbol: button.symbol ?? '' },
        style: {
          left: `${place.x}px`, top: `${place.y}px`, width: `${place.width}px`, height: `${place.height}px`,
        },
        onclick: () => send(command),
      });
    });
    return h('div', {
      class: 'row-panel', role: 'toolbar', 'aria-label': 'Second row', style: this.place(frame),
      oncontextmenu: (event) => event.preventDefault(),
    }, this.rowPicture(row), buttons);
  }

  // The panel's pixels, fetched again (named by the state's revision) only when the row
  // changed, so that the picture always matches the buttons laid over it.
  rowPicture(row) {
    if (!this.rowImage) {
      const image = h('img', { class: 'row-picture', alt: '', draggable: 'false' });
      image.addEventListener('load', () => { image.dataset.shown = image.dataset.requested; });
      // The row may close between the state and the request: nothing to show then.
      image.addEventListener('error', () => { image.dataset.shown = ''; });
      this.rowImage = { image, shows: null };
    }
    const shows = JSON.stringify(row);
    if (this.rowImage.shows !== shows) {
      this.rowImage.shows = shows;
      const url = `/row.png?revision=${this.revision}`;
      this.rowImage.image.dataset.requested = url;
      this.rowImage.image.src = url;
    }
    return this.rowImage.image;
  }

  menu(state, menu, screens) {
    const owner = (state.menubar ?? []).find((item) => item.key === menu.key);
    if (!menu.entries) {
      // Another app's menu, opened by a press on its item: the system gives its frame and its
      // owner; a simulated app's menu has no entries, so it shows whose menu it is.
      const frame = rectOf(menu.frame);
      const app = (state.apps ?? []).find((each) => each.pid === menu.pid);
      const name = menu.app || app?.name || menu.key;
      // It belongs to another app: a press on it reaches the system like any other.
      return h('div', {
        class: 'menu app-menu', role: 'menu', 'aria-label': `${name} menu`,
        dataset: { key: menu.key, pid: menu.pid ?? '' }, style: this.place(frame),
        onmousedown: (event) => {
          if (event.button === 0 || event.button === 2) this.mouse(event, pressOf(event));
        },
        oncontextmenu: (event) => event.preventDefault(),
      }, h('div', { class: 'menu-title' }, name));
    }
    const screen = screens[owner?.screen ?? 0];
    const barHeight = screen?.menuBarHeight ?? 24;
    // Like a status menu, it opens under its item and stays on the screen.
    const screenRight = (screen?.frame[0] ?? 0) + (screen?.frame[2] ?? 0);
    const left = Math.min(owner?.x ?? 0, screenRight - kMenuWidth) - this.origin.x;
    return h('div', {
      class: 'menu', role: 'menu', dataset: { key: menu.key },
      style: { left: `${left}px`, width: `${kMenuWidth}px`, top: `${(screen?.frame[1] ?? 0) + barHeight - this.origin.y}px` },
    }, menu.entries.map((title) => (title === '-'
      ? h('div', { class: 'separator', role: 'separator' })
      : h('div', {
        class: 'entry', role: 'menuitem',
        onclick: () => send({ cmd: 'menu', title }),
      }, title))));
  }

  alert(alert) {
    return h('div', { class: 'alert-shade' },
      h('div', { class: 'alert', role: 'alertdialog', 'aria-label': alert.message },
        h('div', { class: 'alert-icon' }, 'T'),
        h('div', { class: 'alert-message' }, alert.message),
        alert.informative ? h('div', { class: 'alert-informative' }, alert.informative) : null,
        h('div', { class: 'alert-buttons' }, alert.buttons.map((button, index) => h('button', {
          type: 'button', class: index === 0 ? 'default' : '',
          onclick: () => send({ cmd: 'answer', button }),
        }, button)))));
  }

  window(state, window, screens) {
    const mainHeight = screens[0].frame[3];
    const [x, y, width, height] = window.frame;
    const frame = { x, y: mainHeight - (y + height), width, height: height + 28 };
    const body = window.kind === 'settings' ? settingsView(window.view)
      : window.kind === 'welcome' ? welcomeView(window.view)
        : h('div', { class: 'empty' }, '(no content)');
    return h('div', {
      class: `window${window.key ? ' key' : ''}`, role: 'dialog', 'aria-label': window.title,
      dataset: { kind: window.kind ?? '' }, style: this.place(frame),
    },
    h('div', { class: 'titlebar' },
      h('button', {
        type: 'button', class: 'close', 'aria-label': `Close ${window.title}`,
        onclick: () => send({ cmd: 'close', title: window.title }),
      }),
      h('span', {}, window.title)),
    h('div', { class: 'window-body' }, body));
  }
}

function settings(action, fields = {}) {
  return send({ cmd: 'settings', action, ...fields });
}

function settingsView(view) {
  if (!view) return null;
  const [apps, links, behavior] = view.sections;
  return h('div', { class: 'settings' },
    view.permissionRows.map((row) => h('div', { class: `permission-row ${row.background}` },
      h('span', {}, row.text),
      row.buttons.map((button) => h('button', {
        type: 'button', onclick: () => settings(button.action, { permission: row.permission }),
      }, button.title)))),
    h('h3', {}, apps.header),
    apps.emptyText ? h('p', { class: 'secondary' }, apps.emptyText) : null,
    h('div', { class: 'app-rows' }, apps.rows.map((row) => h('label', { class: 'app-row', dataset: { key: row.key } },
      h('span', { class: 'app-name' }, row.name),
      h('select', {
        'aria-label': `Mode of ${row.name}`,
        onchange: (event) => settings('setMode', { key: row.key, mode: event.target.value }),
      }, row.choices.map((choice) => h('option', {
        value: choice.mode, selected: choice.mode === row.mode,
      }, choice.title)))))),
    h('h3', {}, links.header),
    links.rows.map((row) => h('button', {
      type: 'button', class: 'link', onclick: () => settings('link', { index: row.index }),
    }, row.name)),
    h('h3', {}, behavior.header),
    h('label', { class: 'row' }, behavior.autoHide.label,
      h('select', {
        'aria-label': behavior.autoHide.label,
        onchange: (event) => settings('setAutoHide', { seconds: Number(event.target.value) }),
      }, behavior.autoHide.options.map((option) => h('option', {
        value: option.seconds, selected: option.seconds === behavior.autoHide.selection,
      }, option.title)))),
    behavior.switches.map((control) => h('label', { class: 'row' },
      h('input', {
        type: 'checkbox', checked: control.on, 'aria-label': control.title,
        onchange: (event) => settings(
          control.id === 'hideOnLaunch' ? 'setHideOnLaunch' : 'setLaunchAtLogin',
          { value: event.target.checked },
        ),
      }), control.title)),
    h('div', { class: 'bottom-bar' }, view.buttons.map((button) => h('button', {
      type: 'button', class: button.destructive ? 'destructive' : '',
      onclick: () => settings(button.action),
    }, button.title))));
}

function welcomeView(view) {
  if (!view) return null;
  return h('div', { class: 'welcome' },
    h('h2', {}, view.heading.text),
    h('ol', {}, view.steps.map((step) => h('li', {},
      h('span', { class: 'number' }, step.number.text), h('span', {}, step.text.text)))),
    h('p', { class: 'secondary' }, view.closingNote.text));
}
