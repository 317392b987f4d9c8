// The simulated screens: each with its menu bar, the menus open on them, the second row, the
// app's windows and its modal alert. The bar is the simulated "Menubar" window's own pixels (the
// picture the screen capture sees) and the row the app's own panel as the window server draws
// it, each with invisible areas over its items and buttons, laid out from the state, to click;
// everything else is drawn from the state the simulator pushes. Every click goes back to the
// simulator as a command.

import { h, keep, morphChildren } from './dom.js';
import { send } from './api.js';

// The width the page gives a status menu, to keep it on its screen.
const kMenuWidth = 220;

function tucklyKey(state) {
  return state.bundleID ?? 'process:Tuckly';
}

// What a modifier toggle on screen or a held key adds to a click.
function modifiersOf(event, onScreen, keyboard = false) {
  const names = new Set(onScreen.take());
  if (event.altKey) names.add('option');
  if (event.ctrlKey) names.add('control');
  if (event.metaKey) names.add('command');
  // Shift+F10 is the keyboard's right-click: its shift is not held for the click.
  if (event.shiftKey && !(keyboard && event.key === 'F10')) names.add('shift');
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
    const previous = this.state;
    this.state = state;
    this.revision = revision || this.revision + 1;
    const screens = topLeftScreens(state.screens?.length ? state.screens
      : [{ frame: [0, 0, 1512, 982], scale: 2, menuBarHeight: 24 }]);
    this.screens = screens;
    const box = bounds(screens);
    const width = box.right - box.left;
    const height = box.bottom - box.top;
    const scale = this.scaleFor(state, screens, width, height);
    this.scale = scale;
    this.origin = { x: box.left, y: box.top };
    this.trackWindows(state);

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
    (state.prompts ?? []).filter((each) => each.open)
      .forEach((prompt, index) => holder.append(this.permissionPrompt(prompt, index)));
    const wasFocused = this.root.contains(document.activeElement) ? document.activeElement : null;
    morphChildren(this.root, h('div', {}, holder));
    // A menu of the bar's left side stays open across updates.
    if (this.pageMenu) this.root.querySelector('.surface')?.append(this.pageMenu.menu);
    this.focusWhatOpened(previous, state, wasFocused);
    this.showToggle();
  }

  // The desktop's zoom: "height" (the desktop fills the area's height, so no band is left
  // under it), "width" (the whole width shows), "right" (the main display's right half fills
  // the width) or a factor. Whatever the choice, the toggle stays at least 20 CSS pixels on
  // each side.
  setZoom(zoom) {
    this.zoom = zoom;
    this.lastZoomApplied = null;
    if (this.state) this.render(this.state, this.revision);
  }

  scaleFor(state, screens, width, height) {
    const availableWidth = Math.max(320, this.root.clientWidth - 16);
    const availableHeight = Math.max(240, this.root.clientHeight - 16);
    const toggle = (state.menubar ?? []).find((item) => item.key === tucklyKey(state));
    const toggleSize = Math.min(toggle?.width ?? 24, screens[toggle?.screen ?? 0]?.menuBarHeight ?? 24);
    // A little above 20, so that rounding never takes it under.
    const smallest = 20.5 / toggleSize;
    const main = screens[toggle?.screen ?? 0] ?? screens[0];
    let scale;
    if (this.zoom === 'right') scale = availableWidth / (main.frame[2] / 2);
    else if (this.zoom === 'width') scale = availableWidth / width;
    else if (Number(this.zoom) > 0) scale = Number(this.zoom);
    else scale = availableHeight / height;
    return Math.max(scale, smallest);
  }

  // After a change of zoom or size, the toggle is brought into view: it sits at the right of
  // the bar, which a zoomed desktop may push out of the area.
  showToggle() {
    const toggle = this.root.querySelector('.item.toggle');
    if (!toggle) return;
    const key = `${this.zoom}:${this.scale}:${this.root.clientWidth}`;
    if (this.lastZoomApplied === key) return;
    this.lastZoomApplied = key;
    const box = toggle.getBoundingClientRect();
    const area = this.root.getBoundingClientRect();
    if (box.right > area.right - 8 || box.left < area.left) {
      this.root.scrollLeft += box.right - area.right + Math.min(area.width / 3, 300);
    }
    if (box.top < area.top) this.root.scrollTop = 0;
  }

  // Whatever opened since the last state gets the keyboard: a menu its first entry, an alert
  // its default button. Focus returns to the toggle when they close.
  focusWhatOpened(previous, state, wasFocused) {
    const alertOpen = (s) => (s?.alerts ?? []).some((each) => each.open);
    const ownMenuOpen = (s) => (s?.menus ?? []).some((menu) => menu.entries);
    const appMenus = (s) => (s?.menus ?? []).filter((menu) => !menu.entries).length;
    if (alertOpen(state) && !alertOpen(previous)) {
      this.root.querySelector('.alert button.default')?.focus();
    } else if ((ownMenuOpen(state) && !ownMenuOpen(previous)) || appMenus(state) > appMenus(previous)) {
      this.root.querySelector('.menu .entry:not(.disabled)')?.focus();
    } else if (wasFocused && !wasFocused.isConnected) {
      this.root.querySelector('.item.toggle')?.focus();
    }
  }

  // The windows' order front to back and where a person dragged them, kept by the page: new
  // windows open at staggered positions and come to the front.
  trackWindows(state) {
    this.windowOrder ??= [];
    this.windowOffsets ??= new Map();
    const visible = (state.windows ?? []).filter((window) => window.visible).map((window) => window.title);
    this.windowOrder = this.windowOrder.filter((title) => visible.includes(title));
    for (const title of visible) {
      if (!this.windowOrder.includes(title)) {
        this.windowOrder.push(title);
        if (!this.windowOffsets.has(title)) {
          const step = 28 * (this.windowOffsets.size % 6);
          this.windowOffsets.set(title, { dx: step, dy: step });
        }
      }
    }
  }

  bringToFront(title) {
    this.windowOrder = [...this.windowOrder.filter((each) => each !== title), title];
    this.windowOrder.forEach((each, index) => {
      const element = this.root.querySelector(`.window[data-id="window:${CSS.escape(each)}"]`);
      if (element) element.style.zIndex = String(3 + index);
    });
  }

  // Dragging by the title bar moves the window on the page.
  dragWindow(event, title) {
    if (event.button !== 0 || event.target.closest('button')) return;
    event.preventDefault();
    const element = event.currentTarget.closest('.window');
    const offset = this.windowOffsets.get(title);
    const start = { x: event.clientX, y: event.clientY, dx: offset.dx, dy: offset.dy };
    const left = parseFloat(element.style.left) - offset.dx;
    const top = parseFloat(element.style.top) - offset.dy;
    const move = (moveEvent) => {
      offset.dx = start.dx + (moveEvent.clientX - start.x) / this.scale;
      offset.dy = Math.max(start.dy + (moveEvent.clientY - start.y) / this.scale, -top);
      element.style.left = `${left + offset.dx}px`;
      element.style.top = `${top + offset.dy}px`;
    };
    const up = () => {
      window.removeEventListener('mousemove', move);
      window.removeEventListener('mouseup', up);
    };
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', up);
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
    // Each item is keyed by its owner and its place among the owner's items, so that the
    // element (and its focus) stays when items around it come and go.
    const seen = new Map();
    const bar = h('div', {
      class: 'menubar', style: { height: `${barHeight}px` }, dataset: { screen: index },
      role: 'toolbar', 'aria-label': index === 0 ? 'Menu bar' : `Menu bar of display ${index + 1}`,
    }, this.barPicture(index, screen, items), this.appMenus(state, index, barHeight),
    items.map((item) => {
      const nth = seen.get(item.key) ?? 0;
      seen.set(item.key, nth + 1);
      return this.item(state, item, x, barHeight, `item:${index}:${item.key}:${nth}`);
    }));
    return h('div', {
      class: 'screen', dataset: { screen: index, id: `screen:${index}` },
      style: this.place({ x, y, width, height }),
      onmousedown: (event) => {
        if (event.target.closest('.item, .menu, .app-menus')) return;
        this.clickElsewhere(event);
      },
      oncontextmenu: (event) => event.preventDefault(),
    }, bar, h('div', { class: 'wallpaper' }));
  }

  // The left of the bar, as on a Mac: the Apple menu, the front app's name and its menus. The
  // front app is Tuckly while one of its windows is key, the Finder otherwise. They open
  // small menus of the page: nothing on the simulated Mac reads them.
  appMenus(state, index, barHeight) {
    if (index !== 0) return null;
    const tucklyFront = (state.windows ?? []).some((window) => window.visible && window.key);
    const name = tucklyFront ? 'Tuckly' : 'Finder';
    const menus = tucklyFront ? kTucklyMenus : kFinderMenus;
    const titles = [['apple', kAppleMenu], [name, menus[0][1]], ...menus.slice(1)];
    return h('div', { class: 'app-menus', style: { height: `${barHeight}px` } },
      titles.map(([title, entries], position) => h('button', {
        type: 'button', class: `bar-menu${position === 0 ? ' apple' : ''}${position === 1 ? ' front' : ''}`,
        'aria-label': position === 0 ? 'Apple menu' : `${title} menu`, 'aria-haspopup': 'menu',
        'aria-expanded': String(this.pageMenu?.title === title),
        dataset: { id: `bar-menu:${position}` },
        onclick: (event) => this.openPageMenu(event, title, entries),
      }, position === 0 ? appleLogo() : title)));
  }

  openPageMenu(event, title, entries) {
    event.stopPropagation();
    const button = event.currentTarget;
    this.closePageMenu();
    const surface = this.root.querySelector('.surface');
    const menu = h('div', {
      class: 'menu page-menu', role: 'menu', 'aria-label': `${title} menu`,
      style: { left: `${button.offsetLeft + button.parentElement.offsetLeft}px`, top: `${button.offsetHeight}px` },
      onkeydown: (keyEvent) => this.menuKeys(keyEvent, () => this.closePageMenu(button)),
    }, entries.map((entry) => (entry === '-' ? h('div', { class: 'separator', role: 'separator' })
      : h('div', {
        class: 'entry disabled', role: 'menuitem', tabindex: '-1', 'aria-disabled': 'true',
      }, entry))));
    surface.append(menu);
    this.pageMenu = { title, menu };
    button.setAttribute('aria-expanded', 'true');
    menu.querySelector('.entry')?.focus();
    const close = (closeEvent) => {
      if (menu.contains(closeEvent.target)) return;
      window.removeEventListener('mousedown', close);
      if (this.pageMenu?.menu === menu) this.closePageMenu();
    };
    setTimeout(() => window.addEventListener('mousedown', close));
  }

  closePageMenu(focusBack) {
    this.pageMenu?.menu.remove();
    this.pageMenu = null;
    for (const button of this.root.querySelectorAll('.bar-menu')) button.setAttribute('aria-expanded', 'false');
    focusBack?.focus();
  }

  // The keys of an open menu: arrows move, Enter or space chooses, Esc closes.
  menuKeys(event, close) {
    const entries = [...event.currentTarget.querySelectorAll('.entry')];
    const at = entries.indexOf(document.activeElement);
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      const step = event.key === 'ArrowDown' ? 1 : -1;
      entries[(at + step + entries.length) % entries.length]?.focus();
    } else if (event.key === 'Home') entries[0]?.focus();
    else if (event.key === 'End') entries[entries.length - 1]?.focus();
    else if (event.key === 'Enter' || event.key === ' ') {
      if (at >= 0) entries[at].click();
    } else if (event.key === 'Escape') close();
    else return;
    event.preventDefault();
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
      // A picture that did not come (the simulator stopped, the connection dropped) is asked
      // for again with the next state, even when the bar's items are the same.
      image.addEventListener('error', () => {
        image.dataset.shown = '';
        picture.shows = null;
      });
      this.barPictures[index] = picture;
    }
    if (picture.shows !== shows) {
      picture.shows = shows;
      const url = `/screens/${index}/menubar.png?revision=${this.revision}`;
      picture.image.dataset.requested = url;
      picture.image.src = url;
    }
    return keep(picture.image);
  }

  // A button over each item, where clicks on it land. The bar's picture shows the other items;
  // the toggle is drawn here with the symbol the app gives it, so that it reads as Tuckly's.
  item(state, item, screenX, barHeight, id) {
    const isToggle = item.key === tucklyKey(state);
    const app = (state.apps ?? []).find((each) => each.key === item.key);
    let title = app?.name ?? item.key;
    if (isToggle) title = state.toggle?.tooltip ?? 'Tuckly';
    else if (item.key === 'clock') title = 'Clock';
    else if (item.key.startsWith('system-item:')) {
      title = (state.controlCenter ?? []).find((each) => `system-item:${each.key}` === item.key)?.title
        ?? item.key.slice('system-item:'.length);
    }
    const symbol = isToggle ? state.toggle?.symbol ?? null : null;
    const click = isToggle ? (event) => this.clickToggle(event, 'left')
      : (event) => this.mouse(event, 'leftDown', item);
    const rightClick = isToggle ? (event) => this.clickToggle(event, 'right')
      : (event) => this.mouse(event, 'rightDown', item);
    return h('button', {
      type: 'button', class: `item${isToggle ? ' toggle' : ''}`, title,
      'aria-label': isToggle ? `Tuckly: ${title}` : title,
      dataset: { key: item.key, symbol: symbol ?? '', id },
      style: { left: `${item.x - screenX}px`, width: `${item.width}px`, height: `${barHeight}px` },
      onclick: click,
      oncontextmenu: (event) => {
        event.preventDefault();
        // The context-menu key already went through onkeydown.
        if (this.keyboardRightClick && performance.now() - this.keyboardRightClick < 500) return;
        rightClick(event);
      },
      onkeydown: (event) => {
        if (event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey)) {
          event.preventDefault();
          this.keyboardRightClick = performance.now();
          rightClick(event, true);
        }
      },
    }, isToggle ? toggleSymbol(symbol) : null);
  }

  clickToggle(event, button) {
    event.preventDefault();
    const keyboard = event.type === 'keydown';
    send({ cmd: 'click', button, modifiers: modifiersOf(event, this.modifiers, keyboard) });
  }

  // A click on an item, or elsewhere on the screen. From the keyboard it lands in the middle
  // of the item.
  mouse(event, kind, item) {
    event.preventDefault();
    const keyboard = event.type === 'keydown' || (event.type === 'click' && event.detail === 0);
    let point;
    if (keyboard && item) {
      const screen = this.screens?.[item.screen] ?? this.screens?.[0];
      point = {
        x: Math.round(item.x + item.width / 2),
        y: Math.round((screen?.frame[1] ?? 0) + (screen?.menuBarHeight ?? 24) / 2),
      };
    } else {
      point = this.pointOf(event);
    }
    send({ cmd: 'mouse', event: kind, ...point, modifiers: modifiersOf(event, this.modifiers, keyboard) });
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
    return keep(this.rowImage.image);
  }

  menu(state, menu, screens) {
    const owner = (state.menubar ?? []).find((item) => item.key === menu.key);
    if (!menu.entries) {
      // Another app's menu, opened by a press on its item: the system gives its frame and its
      // owner. A simulated app's menu has no entries of its own, so the page lists a few
      // plausible ones under its name: "Quit" quits the app, the others close the menu.
      const frame = rectOf(menu.frame);
      const app = (state.apps ?? []).find((each) => each.pid === menu.pid);
      const name = menu.app || app?.name || menu.key;
      const closeAway = () => this.pressAway();
      const entries = [
        [`Open ${name}`, closeAway], [`${name} Settings…`, closeAway], ['-'],
        [`Quit ${name}`, () => (menu.pid ? send({ cmd: 'app', action: 'quit', pid: menu.pid }) : closeAway())],
      ];
      // It belongs to another app: a press on it reaches the system like any other.
      return h('div', {
        class: 'menu app-menu', role: 'menu', 'aria-label': `${name} menu`,
        dataset: { key: menu.key, pid: menu.pid ?? '', id: `app-menu:${menu.key}:${menu.item}` },
        style: { ...this.place(frame), height: null, minHeight: `${frame.height}px` },
        onmousedown: (event) => {
          if (event.target.closest('.entry')) return;
          if (event.button === 0 || event.button === 2) this.mouse(event, pressOf(event));
        },
        onkeydown: (event) => this.menuKeys(event, closeAway),
        oncontextmenu: (event) => event.preventDefault(),
      }, h('div', { class: 'menu-title' }, name),
      entries.map(([title, choose]) => (title === '-' ? h('div', { class: 'separator', role: 'separator' })
        : h('div', { class: 'entry', role: 'menuitem', tabindex: '-1', onclick: choose }, title))));
    }
    const screen = screens[owner?.screen ?? 0];
    const barHeight = screen?.menuBarHeight ?? 24;
    // Like a status menu, it opens under its item and stays on the screen.
    const screenRight = (screen?.frame[0] ?? 0) + (screen?.frame[2] ?? 0);
    const left = Math.min(owner?.x ?? 0, screenRight - kMenuWidth) - this.origin.x;
    return h('div', {
      class: 'menu', role: 'menu', 'aria-label': 'Tuckly menu', dataset: { key: menu.key, id: 'tuckly-menu' },
      style: { left: `${left}px`, width: `${kMenuWidth}px`, top: `${(screen?.frame[1] ?? 0) + barHeight - this.origin.y}px` },
      onkeydown: (event) => this.menuKeys(event, () => send({ cmd: 'menu', dismiss: true })),
    }, menu.entries.map((title) => (title === '-'
      ? h('div', { class: 'separator', role: 'separator' })
      : h('div', {
        class: 'entry', role: 'menuitem', tabindex: '-1', dataset: { id: `entry:${title}` },
        onclick: () => send({ cmd: 'menu', title }),
      }, title))));
  }

  // A press on the main screen's wallpaper, away from every window: what closes another app's
  // menu on a Mac.
  pressAway() {
    const screen = this.screens?.[0];
    if (!screen) return;
    const [x, y, width, height] = screen.frame;
    send({ cmd: 'mouse', event: 'leftDown', x: Math.round(x + width - 40), y: Math.round(y + height - 40), modifiers: [] });
  }

  // A modal alert takes the keyboard: Return presses its default button, Esc its Cancel.
  alert(alert) {
    const cancel = alert.buttons.find((button) => /^cancel$/i.test(button));
    return h('div', { class: 'alert-shade', dataset: { id: 'alert' } },
      h('div', {
        class: 'alert', role: 'alertdialog', 'aria-modal': 'true', 'aria-label': alert.message,
        dataset: { id: `alert:${alert.time}` },
        onkeydown: (event) => {
          if (event.key === 'Escape' && cancel) {
            event.preventDefault();
            send({ cmd: 'answer', button: cancel });
          } else if (event.key === 'Enter' && !event.target.closest('button')) {
            event.preventDefault();
            send({ cmd: 'answer', button: alert.buttons[0] });
          }
        },
      },
      h('div', { class: 'alert-icon', 'aria-hidden': 'true' }, 'T'),
      h('div', { class: 'alert-message' }, alert.message),
      alert.informative ? h('div', { class: 'alert-informative' }, alert.informative) : null,
      h('div', { class: 'alert-buttons' }, alert.buttons.map((button, index) => h('button', {
        type: 'button', class: index === 0 ? 'default' : '',
        onclick: () => send({ cmd: 'answer', button }),
      }, button)))));
  }

  // The system's permission prompt: a dialog of macOS, not of Tuckly, so it blocks nothing.
  permissionPrompt(prompt, index) {
    return h('div', {
      class: 'system-prompt', role: 'dialog', 'aria-label': prompt.message,
      dataset: { id: `prompt:${prompt.permission}:${prompt.time}`, permission: prompt.permission },
      style: { top: `${40 + index * 24}px`, marginLeft: `${index * 24}px` },
    },
    h('div', { class: 'alert-icon system', 'aria-hidden': 'true' }, '⚙'),
    h('div', { class: 'alert-message' }, prompt.message),
    h('div', { class: 'alert-informative' }, prompt.informative),
    h('div', { class: 'alert-buttons' }, prompt.buttons.map((button, position) => h('button', {
      type: 'button', class: position === 0 ? 'default' : '',
      onclick: () => send({ cmd: 'prompt', permission: prompt.permission, button }),
    }, button))));
  }

  window(state, window, screens) {
    const mainHeight = screens[0].frame[3];
    const [x, y, width, height] = window.frame;
    const offset = this.windowOffsets.get(window.title) ?? { dx: 0, dy: 0 };
    const frame = { x: x + offset.dx, y: mainHeight - (y + height) + offset.dy, width, height: height + 28 };
    const body = window.kind === 'settings' ? settingsView(window.view)
      : window.kind === 'welcome' ? welcomeView(window.view)
        : h('div', { class: 'empty' }, '(no content)');
    const order = this.windowOrder.indexOf(window.title);
    return h('div', {
      class: `window${window.key ? ' key' : ''}`, role: 'dialog', 'aria-label': window.title,
      dataset: { kind: window.kind ?? '', id: `window:${window.title}` },
      style: { ...this.place(frame), zIndex: String(3 + Math.max(0, order)) },
      onmousedown: (event) => {
        this.bringToFront(window.title);
        // A click on a window first closes an open menu, as on the Mac; the window gets it.
        if ((this.state.menus ?? []).some((menu) => menu.entries)) send({ cmd: 'menu', dismiss: true });
        else if ((this.state.menus ?? []).length) this.pressAway();
      },
    },
    h('div', { class: 'titlebar', onmousedown: (event) => this.dragWindow(event, window.title) },
      h('button', {
        type: 'button', class: 'close', 'aria-label': `Close ${window.title}`,
        onclick: () => send({ cmd: 'close', title: window.title }),
      }),
      h('span', {}, window.title)),
    h('div', { class: 'window-body' }, body));
  }
}

// The toggle's symbols, drawn as the system draws them: a rounded rectangle with three dots,
// outlined while the items are hidden, filled while they are shown.
function toggleSymbol(symbol) {
  const filled = symbol?.endsWith('.fill');
  const ns = 'http://www.w3.org/2000/svg';
  const svg = document.createElementNS(ns, 'svg');
  svg.setAttribute('viewBox', '0 0 20 14');
  svg.setAttribute('class', `toggle-symbol${filled ? ' filled' : ''}`);
  svg.setAttribute('aria-hidden', 'true');
  const frame = document.createElementNS(ns, 'rect');
  for (const [name, value] of Object.entries({ x: 1, y: 1, width: 18, height: 12, rx: 3.5 })) {
    frame.setAttribute(name, String(value));
  }
  svg.append(frame);
  for (const cx of [6, 10, 14]) {
    const dot = document.createElementNS(ns, 'circle');
    dot.setAttribute('cx', String(cx));
    dot.setAttribute('cy', '7');
    dot.setAttribute('r', '1.4');
    svg.append(dot);
  }
  return symbol ? svg : null;
}

function appleLogo() {
  const ns = 'http://www.w3.org/2000/svg';
  const svg = document.createElementNS(ns, 'svg');
  svg.setAttribute('viewBox', '0 0 14 16');
  svg.setAttribute('class', 'apple-logo');
  svg.setAttribute('aria-hidden', 'true');
  const path = document.createElementNS(ns, 'path');
  path.setAttribute('d', 'M11.6 8.5c0-1.8 1.5-2.7 1.6-2.8-.9-1.3-2.2-1.4-2.7-1.5-1.1-.1-2.2.7-2.8.7-.6 0-1.5-.7-2.4-.6-1.3 0-2.4.7-3.1 1.9-1.3 2.3-.3 5.6.9 7.5.6.9 1.3 1.9 2.3 1.9.9 0 1.3-.6 2.4-.6s1.4.6 2.4.6c1 0 1.6-.9 2.2-1.8.7-1 1-2 1-2.1 0 0-1.8-.7-1.8-3.2zM9.8 3.2c.5-.6.9-1.5.8-2.4-.8 0-1.7.5-2.3 1.2-.5.5-.9 1.4-.8 2.3.9.1 1.8-.5 2.3-1.1z');
  svg.append(path);
  return svg;
}

// The menus of the bar's left side: shown, not wired to anything.
const kAppleMenu = ['About This Mac', 'System Settings…', '-', 'Sleep', 'Restart…', 'Shut Down…', '-', 'Lock Screen'];
const kFinderMenus = [
  ['Finder', ['About Finder', 'Settings…', '-', 'Empty Trash…']],
  ['File', ['New Finder Window', 'New Folder', '-', 'Get Info']],
  ['Edit', ['Undo', '-', 'Cut', 'Copy', 'Paste', 'Select All']],
  ['View', ['as Icons', 'as List', 'as Columns']],
  ['Go', ['Back', 'Forward', '-', 'Applications', 'Downloads']],
  ['Window', ['Minimize', 'Zoom']],
  ['Help', ['Finder Help']],
];
const kTucklyMenus = [
  ['Tuckly', ['About Tuckly', '-', 'Hide Tuckly', 'Quit Tuckly']],
  ['Edit', ['Undo', '-', 'Cut', 'Copy', 'Paste']],
  ['Window', ['Minimize', 'Close']],
];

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
