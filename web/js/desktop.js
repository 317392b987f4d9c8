// The simulated screens: each with its menu bar, the menus open on them, the second row, the
// app's windows and its modal alert. The bar is the simulated "Menubar" window's own pixels (the
// picture the screen capture sees) and the row the app's own panel as the window server draws
// it, each with invisible areas over its items and buttons, laid out from the state, to click;
// everything else is drawn from the state the simulator pushes. Every click goes back to the
// simulator as a command.

import { h, keep, morphChildren } from './dom.js';
import { actedRecently, send } from './api.js';
import { keyCommand } from './keys.js';

// The width the page gives a status menu, to keep it on its screen.
const kMenuWidth = 220;
// A menu's padding and its entries' on both sides, and the spare pixel a measure may lack.
const kMenuPadding = 2 * 5 + 2 * 10 + 2 + 1;

// The width of a line of the page's text (13 px in its font), for what must fit it.
let measuring = null;
function textWidth(text) {
  measuring ??= document.createElement('canvas').getContext('2d');
  measuring.font = getComputedStyle(document.body).font;
  return Math.ceil(measuring.measureText(text).width);
}
// The smallest target a pointer or a finger is given, in CSS pixels, whatever the zoom.
const kSmallestTarget = 24;
// How long the page waits for a new bar picture before it shows the state without it.
const kPictureWaitMs = 1500;
// How long a picked row stays on screen, pressed, while the picked app's menu is on its way.
const kPickShownMs = 1500;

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
    // The bar pictures asked for and not arrived yet. Until they have, the toggle and the state
    // line keep showing `shown`, the state the pictures on screen were drawn for, so that the
    // bar, the toggle's symbol and the words change together; onSettled() follows each change.
    this.picturesPending = new Set();
    this.shown = null;
    this.onSettled = () => {};
    // Wraps every drawing the desktop does by itself (a picture that arrived, a resize), so
    // that the page can keep the keyboard's place across it.
    this.aroundRedraw = (draw) => draw();
    // Per screen: the bar's one Tab stop (the data-id of the control the arrow keys left on).
    this.barStops = [];
    // A pick in the second row, kept on screen until the picked app's menu opens.
    this.pick = null;
    window.addEventListener('resize', () => this.redraw());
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
    this.trackWindows(state, screens);
    screens.forEach((screen, index) => this.askForPicture(index, screen, state));
    // What the bar shows: the state its pictures were drawn for, until the new ones arrive.
    const bar = this.picturesPending.size && this.shown ? this.shown : state;
    this.barDrawnFrom = bar;

    // --target: the smallest target in the surface's points, for the windows' controls.
    const surface = h('div', {
      class: 'surface',
      style: {
        width: `${width}px`, height: `${height}px`, transform: `scale(${scale})`,
        '--target': `${(kSmallestTarget + 0.5) / scale}px`,
      },
    });
    screens.forEach((screen, index) => surface.append(this.screen(bar, screen, index)));
    for (const window of state.windows ?? []) {
      if (window.visible) surface.append(this.window(state, window, screens));
    }
    for (const menu of state.menus ?? []) surface.append(this.menu(state, menu, screens));
    if (state.row?.visible) surface.append(this.row(state.row, screens));
    else if (this.pickStillShown(state)) surface.append(this.row(this.pick.row, screens, this.pick.tag));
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
    // The search field shows the app's text even while it has the focus (the keys go to the
    // app, which says what the field holds).
    const search = this.root.querySelector('.row-search');
    if (search && state.row?.search && search.value !== state.row.search.text) search.value = state.row.search.text;
    this.focusWhatOpened(previous, state, wasFocused);
    this.showToggle();
    if (!this.picturesPending.size) this.settle(state);
  }

  // The bar's pictures for `state` are on screen (or will not come): the toggle, the items'
  // click areas and the state line follow it now.
  settle(state) {
    clearTimeout(this.pictureTimer);
    this.picturesPending.clear();
    if (this.shown === state) return;
    this.shown = state;
    if (this.state === state && this.barDrawnFrom !== state) this.redraw();
    this.onSettled();
  }

  pictureAsked(index) {
    this.picturesPending.add(index);
    clearTimeout(this.pictureTimer);
    this.pictureTimer = setTimeout(() => this.settle(this.state), kPictureWaitMs);
  }

  pictureArrived(index) {
    if (!this.picturesPending.delete(index) || this.picturesPending.size) return;
    this.settle(this.state);
  }

  // Draws the newest state again.
  redraw() {
    if (this.state) this.aroundRedraw(() => this.render(this.state, this.revision));
  }

  // The desktop's zoom: "height" (the desktop fills the area's height, unless it would then be
  // wider than the area: then its width, so that no part of the bar is ever scrolled away),
  // "width" (the whole width shows), "right" (the main display's right half fills the width) or
  // a factor. A fixed factor never draws the toggle under 20 CSS pixels; at any zoom the
  // toggle's button reaches past its face to a target of kSmallestTarget pixels.
  setZoom(zoom) {
    this.zoom = zoom;
    this.lastZoomApplied = null;
    this.redraw();
  }

  scaleFor(state, screens, width, height) {
    const availableWidth = Math.max(320, this.root.clientWidth - 16);
    const availableHeight = Math.max(240, this.root.clientHeight - 16);
    const toggle = (state.menubar ?? []).find((item) => item.key === tucklyKey(state));
    const toggleSize = Math.min(toggle?.width ?? 24, screens[toggle?.screen ?? 0]?.menuBarHeight ?? 24);
    // A little above 20, so that rounding never takes it under.
    const smallest = 20.5 / toggleSize;
    const main = screens[toggle?.screen ?? 0] ?? screens[0];
    if (this.zoom === 'right') return Math.max(availableWidth / (main.frame[2] / 2), smallest);
    if (this.zoom === 'width') return availableWidth / width;
    if (Number(this.zoom) > 0) return Math.max(Number(this.zoom), smallest);
    return Math.min(availableHeight / height, availableWidth / width);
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

  // A window that becomes key comes to the front. Whatever opened since the last state in
  // answer to this page gets the keyboard: a menu its first entry, an alert or the system's
  // prompt its default button, a window that became key its first control. What another page
  // opened leaves this page's focus alone. Focus returns to the toggle when they close.
  focusWhatOpened(previous, state, wasFocused) {
    const alertOpen = (s) => (s?.alerts ?? []).some((each) => each.open);
    const ownMenuOpen = (s) => (s?.menus ?? []).some((menu) => menu.entries);
    const appMenus = (s) => (s?.menus ?? []).filter((menu) => !menu.entries).length;
    const prompts = (s) => (s?.prompts ?? []).filter((each) => each.open).length;
    const keyWindow = (s) => (s?.windows ?? []).find((window) => window.visible && window.key)?.title;
    const becameKey = keyWindow(state) !== keyWindow(previous) ? keyWindow(state) : null;
    if (becameKey) this.bringToFront(becameKey);
    const mine = actedRecently();
    if (alertOpen(state) && !alertOpen(previous)) {
      if (mine) this.root.querySelector('.alert button.default')?.focus();
    } else if ((ownMenuOpen(state) && !ownMenuOpen(previous)) || appMenus(state) > appMenus(previous)) {
      if (mine) this.root.querySelector('.menu .entry:not(.disabled)')?.focus();
    } else if (prompts(state) > prompts(previous)) {
      if (mine) this.root.querySelector('.system-prompt:last-of-type button.default')?.focus();
    } else if (state.row?.key && !previous?.row?.key) {
      // The row opened from the keyboard holds the keys: its search field has them, and they
      // go back where they were when it closes.
      this.focusBeforeRow = wasFocused;
      if (mine) this.root.querySelector('.row-search')?.focus();
    } else if (previous?.row?.visible && !state.row?.visible && this.focusBeforeRow) {
      const before = this.focusBeforeRow;
      this.focusBeforeRow = null;
      const lost = !document.activeElement || document.activeElement === document.body;
      if (lost || (wasFocused && !wasFocused.isConnected)) {
        if (before.isConnected) before.focus();
        else this.root.querySelector('.item.toggle')?.focus();
      }
    } else if (becameKey && mine && !alertOpen(state)) {
      this.root.querySelector(`.window[data-id="window:${CSS.escape(becameKey)}"] .window-body`)
        ?.querySelector('button, select, input')?.focus();
    } else if (wasFocused && !wasFocused.isConnected) {
      this.root.querySelector('.item.toggle')?.focus();
    }
  }

  // The windows' order front to back and where a person dragged them, kept by the page: new
  // windows open at staggered positions inside the part of the desktop in view, and come to
  // the front.
  trackWindows(state, screens) {
    this.windowOrder ??= [];
    this.windowOffsets ??= new Map();
    const visible = (state.windows ?? []).filter((window) => window.visible);
    const titles = visible.map((window) => window.title);
    this.windowOrder = this.windowOrder.filter((title) => titles.includes(title));
    for (const window of visible) {
      if (this.windowOrder.includes(window.title)) continue;
      this.windowOrder.push(window.title);
      // A window that opens again keeps where a person put it, as far as the view allows.
      const step = 28 * (this.windowOffsets.size % 6);
      const wanted = this.windowOffsets.get(window.title) ?? { dx: step, dy: step };
      this.windowOffsets.set(window.title, this.inView(window, screens, wanted));
    }
  }

  // The offset that keeps a window's frame inside the desktop's area in view (its top-left
  // corner first, for a window larger than the area), from the offset it would have.
  inView(window, screens, offset) {
    const holder = this.root.querySelector('.surface-holder');
    if (!holder || !this.scale) return offset;
    const margin = 8 / this.scale;
    const area = {
      left: (this.root.scrollLeft - holder.offsetLeft) / this.scale + this.origin.x,
      top: (this.root.scrollTop - holder.offsetTop) / this.scale + this.origin.y
        + (screens[0].menuBarHeight ?? 24),
      width: this.root.clientWidth / this.scale,
      height: this.root.clientHeight / this.scale - (screens[0].menuBarHeight ?? 24),
    };
    const [x, y, width, height] = window.frame;
    const left = x;
    const top = screens[0].frame[3] - (y + height);
    const fit = (start, size, from, room, wanted) => {
      const lowest = from + margin - start;
      const highest = from + room - margin - size - start;
      return highest < lowest ? lowest : Math.max(lowest, Math.min(highest, wanted));
    };
    return {
      dx: fit(left, width, area.left, area.width, offset.dx),
      dy: fit(top, height + 28, area.top, area.height, offset.dy),
    };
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
    const counts = new Map();
    for (const item of items) counts.set(item.key, (counts.get(item.key) ?? 0) + 1);
    const ids = items.map((item) => {
      const nth = seen.get(item.key) ?? 0;
      seen.set(item.key, nth + 1);
      return { item, nth, id: `item:${index}:${item.key}:${nth}` };
    });
    // The bar is one Tab stop: the control the arrow keys were last on, else the toggle.
    const toggleId = ids.find(({ item }) => item.key === tucklyKey(state))?.id;
    const menuIds = index === 0 ? appMenuTitles(state).map((_, position) => `bar-menu:${position}`) : [];
    const known = [...menuIds, ...ids.map(({ id }) => id)];
    const stop = known.includes(this.barStops[index]) ? this.barStops[index] : toggleId ?? known[0];
    const bar = h('div', {
      class: 'menubar', style: { height: `${barHeight}px` }, dataset: { screen: index },
      role: 'toolbar', 'aria-label': index === 0 ? 'Menu bar' : `Menu bar of display ${index + 1}`,
      onkeydown: (event) => this.barKeys(event, index),
    }, this.barPicture(index), this.appMenus(state, index, barHeight, stop),
    ids.map(({ item, nth, id }) => this.item(state, item, x, barHeight, id, {
      stop: id === stop, nth, count: counts.get(item.key),
    })));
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
  appMenus(state, index, barHeight, stop) {
    if (index !== 0) return null;
    const titles = appMenuTitles(state);
    return h('div', { class: 'app-menus', style: { height: `${barHeight}px` } },
      titles.map(([title, entries], position) => h('button', {
        type: 'button', class: `bar-menu${position === 0 ? ' apple' : ''}${position === 1 ? ' front' : ''}`,
        'aria-label': position === 0 ? 'Apple menu' : `${title} menu`, 'aria-haspopup': 'menu',
        'aria-expanded': String(this.pageMenu?.title === title),
        tabindex: stop === `bar-menu:${position}` ? '0' : '-1',
        dataset: { id: `bar-menu:${position}` },
        onclick: (event) => this.openPageMenu(event, title, entries),
      }, position === 0 ? appleLogo() : title)));
  }

  // The arrow keys move along the bar, from the Apple menu to the clock; Home and End go to
  // its ends.
  barKeys(event, index) {
    const moves = { ArrowRight: 1, ArrowLeft: -1, Home: -Infinity, End: Infinity };
    if (!(event.key in moves) || event.altKey || event.ctrlKey || event.metaKey) return;
    const bar = event.currentTarget;
    const controls = [...bar.querySelectorAll('.bar-menu, .item')]
      .sort((a, b) => a.getBoundingClientRect().left - b.getBoundingClientRect().left);
    const at = controls.indexOf(document.activeElement);
    const step = moves[event.key];
    const next = Math.abs(step) === Infinity ? (step < 0 ? 0 : controls.length - 1)
      : Math.max(0, Math.min(controls.length - 1, at + step));
    event.preventDefault();
    if (controls[next]) this.makeStop(controls[next], index);
  }

  // The control the arrow keys moved to has the focus and is the bar's Tab stop.
  makeStop(control, index) {
    control.focus();
    this.barStops[index] = control.dataset.id;
    const bar = control.closest('.menubar');
    for (const each of bar.querySelectorAll('.bar-menu, .item')) {
      each.setAttribute('tabindex', each === control ? '0' : '-1');
    }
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
  askForPicture(index, screen, state) {
    const items = (state.menubar ?? []).filter((item) => item.screen === index);
    const shows = JSON.stringify({ screen, items });
    let picture = this.barPictures[index];
    if (!picture) {
      const image = h('img', { class: 'bar-picture', alt: '', draggable: 'false' });
      // For tests and screenshots: the picture on screen is the one last asked for.
      image.addEventListener('load', () => {
        image.dataset.shown = image.dataset.requested;
        this.pictureArrived(index);
      });
      picture = { image, shows: null };
      // A picture that did not come (the simulator stopped, the connection dropped) is asked
      // for again with the next state, even when the bar's items are the same.
      image.addEventListener('error', () => {
        image.dataset.shown = '';
        picture.shows = null;
        this.pictureArrived(index);
      });
      this.barPictures[index] = picture;
    }
    if (picture.shows !== shows) {
      picture.shows = shows;
      const url = `/screens/${index}/menubar.png?revision=${this.revision}`;
      picture.image.dataset.requested = url;
      picture.image.src = url;
      this.pictureAsked(index);
    }
  }

  barPicture(index) {
    return keep(this.barPictures[index].image);
  }

  // A button over each item, where clicks on it land. The bar's picture shows the other items;
  // the toggle is drawn here with the symbol the app gives it, so that it reads as Tuckly's.
  // The toggle keeps a target of kSmallestTarget CSS pixels at any zoom: its button reaches
  // past its drawn face, which keeps the item's size.
  item(state, item, screenX, barHeight, id, { stop, nth, count }) {
    const isToggle = item.key === tucklyKey(state);
    const app = (state.apps ?? []).find((each) => each.key === item.key);
    let name = app?.name ?? item.key;
    if (item.key === 'clock') name = 'Clock';
    else if (item.key.startsWith('system-item:')) {
      name = (state.controlCenter ?? []).find((each) => `system-item:${each.key}` === item.key)?.title
        ?? item.key.slice('system-item:'.length);
    }
    const symbol = isToggle ? state.toggle?.symbol ?? null : null;
    const click = isToggle ? (event) => this.clickToggle(event, 'left')
      : (event) => this.mouse(event, 'leftDown', item);
    const rightClick = isToggle ? (event) => this.clickToggle(event, 'right')
      : (event) => this.mouse(event, 'rightDown', item);
    const place = { left: item.x - screenX, width: item.width, height: barHeight };
    if (isToggle) {
      // A little above, so that rounding never takes it under.
      const smallest = (kSmallestTarget + 0.5) / (this.scale || 1);
      const width = Math.max(item.width, smallest);
      Object.assign(place, { left: place.left - (width - item.width) / 2, width, height: Math.max(barHeight, smallest) });
    }
    // Whether its menu or its row is open: from the newest state, not the one the bar shows.
    const newest = this.state ?? state;
    const popupOpen = (newest.menus ?? []).some((menu) => menu.entries) || newest.row?.visible === true;
    return h('button', {
      type: 'button', class: `item${isToggle ? ' toggle' : ''}`,
      title: isToggle ? state.toggle?.tooltip ?? 'Tuckly' : name,
      'aria-label': isToggle ? toggleName(state) : count > 1 ? `${name}, item ${nth + 1} of ${count}` : name,
      'aria-describedby': isToggle ? 'toggle-keys' : null,
      'aria-haspopup': isToggle ? 'menu' : null,
      'aria-expanded': isToggle ? String(popupOpen) : null,
      tabindex: stop ? '0' : '-1',
      dataset: { key: item.key, symbol: symbol ?? '', id },
      style: { left: `${place.left}px`, width: `${place.width}px`, height: `${place.height}px` },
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
        } else if (event.key === 'Enter' && !event.repeat) {
          // A click with the keys held: Control or Option with Enter act as with a click.
          event.preventDefault();
          click(event);
        } else if (event.key === 'ArrowDown' && isToggle && !event.repeat) {
          // The toggle pressed from the keyboard: the second row with its search.
          event.preventDefault();
          send({ cmd: 'click', button: 'keyboard', modifiers: [] });
        } else if (event.key === 'Escape' && isToggle && this.state.row?.visible) {
          event.preventDefault();
          this.closeRow();
        }
      },
    }, isToggle ? h('span', {
      class: 'toggle-face', style: { width: `${item.width}px`, height: `${barHeight}px` },
    }, toggleSymbol(symbol)) : null);
  }

  // Esc closes the second row as a second right-click on the toggle does, and the toggle has
  // the keyboard again.
  closeRow() {
    send({ cmd: 'click', button: 'right', modifiers: [] }, 'closed the second row');
    this.root.querySelector('.item.toggle')?.focus();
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
  // `picked`: the tag of the item just picked, while the row stays on screen for it (pressed,
  // out of reach) until the item's menu opens.
  row(row, screens, picked = null) {
    const frame = fromBottomLeft(row.frame, screens[0].frame[3]);
    const searching = row.search != null && picked == null;
    let controlIndex = 0;
    const name = (button) => button.tooltip || button.title || button.symbol;
    const counts = new Map();
    for (const button of row.buttons) counts.set(name(button), (counts.get(name(button)) ?? 0) + 1);
    const seen = new Map();
    const buttons = row.buttons.map((button) => {
      const command = rowCommand(button, button.kind === 'item' ? -1 : controlIndex++);
      const place = fromBottomLeft(button.frame, frame.height);
      const nth = (seen.get(name(button)) ?? 0) + 1;
      seen.set(name(button), nth);
      const label = button.label
        || (counts.get(name(button)) > 1 ? `${name(button)}, item ${nth} of ${counts.get(name(button))}` : name(button));
      const marks = `${picked != null && button.tag === picked ? ' picked' : ''}${button.highlighted ? ' highlighted' : ''}`;
      return h('button', {
        type: 'button', class: `row-button ${button.kind}${marks}`,
        title: button.tooltip || null, 'aria-label': label, 'aria-current': button.highlighted ? 'true' : null,
        dataset: { kind: button.kind, tag: button.tag, symbol: button.symbol ?? '' },
        style: {
          left: `${place.x}px`, top: `${place.y}px`, width: `${place.width}px`, height: `${place.height}px`,
        },
        onclick: () => {
          if (button.kind === 'item') this.pick = { row, tag: button.tag, until: performance.now() + kPickShownMs };
          send(command);
        },
      });
    });
    // At a zoom that makes its buttons smaller than a finger, the row is shown larger (its
    // picture has the display's pixels to spare), from its top right under the toggle.
    const smallestSide = Math.min(...row.buttons.map(({ frame: [, , width, height] }) => Math.min(width, height)));
    const enlarge = Math.max(1, (kSmallestTarget + 0.5) / ((this.scale || 1) * smallestSide));
    const field = searching ? this.rowSearch(row.search, frame.height) : null;
    return h('div', {
      class: `row-panel${picked != null ? ' leaving' : ''}`, role: 'toolbar', 'aria-label': row.label || 'Second row',
      lang: this.state?.language?.app ?? null,
      'aria-hidden': picked != null ? 'true' : null, inert: picked != null,
      dataset: { id: 'row' },
      style: { ...this.place(frame), transform: enlarge > 1 ? `scale(${enlarge})` : '', transformOrigin: 'top right' },
      oncontextmenu: (event) => event.preventDefault(),
      onkeydown: (event) => {
        if (event.key !== 'Escape') return;
        event.preventDefault();
        // A row that holds the keys takes Escape itself: it clears the search, then closes.
        if (row.key) this.typeInRow({ key: 'Escape' });
        else this.closeRow();
      },
    }, this.rowPicture(row), field, buttons);
  }

  // The row's search field over the place the app gives it. The keys go to the app as they
  // are typed (the field shows what the app says it holds); Tab moves on to the row's buttons.
  rowSearch(search, panelHeight) {
    const place = fromBottomLeft(search.frame, panelHeight);
    const keys = { ArrowLeft: 'Left', ArrowRight: 'Right', Enter: 'Return', Escape: 'Escape', Backspace: 'Delete' };
    return h('input', {
      type: 'search', class: 'row-search', 'aria-label': search.label, placeholder: search.placeholder,
      value: search.text, autocomplete: 'off', spellcheck: 'false', dataset: { id: 'row-search' },
      style: { left: `${place.x}px`, top: `${place.y}px`, width: `${place.width}px`, height: `${place.height}px` },
      onkeydown: (event) => {
        if (event.ctrlKey || event.metaKey || event.altKey || event.key === 'Tab') return;
        const key = keys[event.key];
        if (key) {
          event.preventDefault();
          event.stopPropagation();
          this.typeInRow({ key });
        } else if ([...event.key].length === 1) {
          event.preventDefault();
          this.typeInRow({ text: event.key });
        }
      },
    });
  }

  // Keys for the row go one after the other: each waits for the answer to the one before, so
  // that quick typing reaches the app in the order it was typed.
  typeInRow(what) {
    this.typing = (this.typing ?? Promise.resolve()).then(() => send({ cmd: 'type', ...what }));
    return this.typing;
  }

  // Whether the row of the last pick stays on screen: until the picked app's menu opens, for
  // kPickShownMs at most, so that the pick never leaves a moment with neither on screen.
  pickStillShown(state) {
    if (!this.pick) return false;
    const left = this.pick.until - performance.now();
    const menuOpen = (state.menus ?? []).some((menu) => !menu.entries);
    if (left <= 0 || menuOpen) {
      this.pick = null;
      return false;
    }
    clearTimeout(this.pickTimer);
    this.pickTimer = setTimeout(() => this.redraw(), left);
    return true;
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
      const closeAway = () => this.pressAway(`closed ${name}’s menu`);
      const entries = [[`Open ${name}`, closeAway], [`${name} Settings…`, closeAway]];
      // A system item's menu belongs to the menu-bar agent, which the system keeps running.
      if (app?.bundleID !== 'com.apple.MenuBarAgent')
        entries.push(['-'], [`Quit ${name}`, () => (menu.pid ? send({ cmd: 'app', action: 'quit', pid: menu.pid }) : closeAway())]);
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
    // As wide as its longest entry, as a Mac menu is: a translation never wraps.
    const width = Math.max(kMenuWidth, ...menu.entries.map((title) => textWidth(title) + kMenuPadding));
    const left = Math.min(owner?.x ?? 0, screenRight - width) - this.origin.x;
    return h('div', {
      class: 'menu', role: 'menu', 'aria-label': 'Tuckly menu', dataset: { key: menu.key, id: 'tuckly-menu' },
      lang: this.state?.language?.app ?? null,
      style: { left: `${left}px`, width: `${width}px`, top: `${(screen?.frame[1] ?? 0) + barHeight - this.origin.y}px` },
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
  pressAway(words) {
    const screen = this.screens?.[0];
    if (!screen) return;
    const [x, y, width, height] = screen.frame;
    send({ cmd: 'mouse', event: 'leftDown', x: Math.round(x + width - 40), y: Math.round(y + height - 40), modifiers: [] },
      words ?? 'clicked the desktop away from the open menu');
  }

  // A modal alert takes the keyboard: Return presses its default button (Cancel in a
  // destructive action's alert), Esc its Cancel.
  alert(alert) {
    const cancel = alert.buttons.find((button) => /^cancel$/i.test(button));
    const byDefault = alert.defaultButton ?? alert.buttons[0];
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
            send({ cmd: 'answer', button: byDefault });
          }
        },
      },
      h('div', { class: 'alert-icon', 'aria-hidden': 'true' }, 'T'),
      h('div', { class: 'alert-message' }, alert.message),
      alert.informative ? h('div', { class: 'alert-informative' }, alert.informative) : null,
      h('div', { class: 'alert-buttons' }, alert.buttons.map((button) => h('button', {
        type: 'button', class: button === byDefault ? 'default' : '',
        onclick: () => send({ cmd: 'answer', button }),
      }, button)))));
  }

  // The system's permission prompt: a dialog of macOS, not of Tuckly, so it blocks nothing.
  // Like an alert it takes the keyboard; Esc denies.
  permissionPrompt(prompt, index) {
    const deny = prompt.buttons.find((button) => /^(deny|cancel|don.t allow)$/i.test(button));
    return h('div', {
      class: 'system-prompt', role: 'dialog', 'aria-label': prompt.message,
      dataset: { id: `prompt:${prompt.permission}:${prompt.time}`, permission: prompt.permission },
      style: { top: `${40 + index * 24}px`, marginLeft: `${index * 24}px` },
      onkeydown: (event) => {
        if (event.key !== 'Escape' || !deny) return;
        event.preventDefault();
        send({ cmd: 'prompt', permission: prompt.permission, button: deny });
      },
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
      // Tuckly's texts are in the language it launched with: said so, for the right glyphs
      // (Japanese and Chinese share code points) and for screen readers.
      lang: state.language?.app ?? null,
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

// The toggle's short name for a screen reader: what it is and what it shows now. Its keys are
// in its description, its mouse gestures in its tooltip.
function toggleName(state) {
  if (state.isHidden == null) return 'Tuckly, starting';
  if (state.showingAll) return 'Tuckly, everything shown';
  return state.isHidden ? 'Tuckly, items hidden' : 'Tuckly, items shown';
}

// The menus of the bar's left side, as [title, entries]: the Apple menu, then the front app's.
// The front app is Tuckly while one of its windows is key, the Finder otherwise.
function appMenuTitles(state) {
  const tucklyFront = (state.windows ?? []).some((window) => window.visible && window.key);
  const name = tucklyFront ? 'Tuckly' : 'Finder';
  const menus = tucklyFront ? kTucklyMenus : kFinderMenus;
  return [['apple', kAppleMenu], [name, menus[0][1]], ...menus.slice(1)];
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
  const [apps, links, behavior, shortcuts] = view.sections;
  return h('div', { class: 'settings' },
    view.permissionRows.map((row) => h('div', { class: `permission-row ${row.background}` },
      h('span', {}, row.text),
      row.buttons.map((button) => h('button', {
        type: 'button', onclick: () => settings(button.action, { permission: row.permission }),
      }, button.title)))),
    h('h3', {}, apps.header),
    apps.emptyText ? h('p', { class: 'secondary' }, apps.emptyText) : null,
    h('div', { class: 'app-rows' }, apps.rows.map((row) => h('label', { class: 'app-row', dataset: { key: row.key } },
      h('span', { class: 'app-name', title: row.name }, row.name),
      row.badge ? h('span', { class: 'badge' }, row.badge) : null,
      h('select', {
        'aria-label': `Mode of ${row.name}`,
        onchange: (event) => settings('setMode', { key: row.key, mode: event.target.value }),
      }, row.choices.map((choice) => h('option', {
        value: choice.mode, selected: choice.mode === row.mode,
      }, choice.title)))))),
    h('h3', {}, links.header),
    links.rows.map((row) => h('button', {
      type: 'button', class: 'link', title: row.url ? `Opens ${row.url} in the browser` : null,
      onclick: () => settings('link', { index: row.index }),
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
    h('label', { class: 'row' }, behavior.newApps.label,
      h('select', {
        'aria-label': behavior.newApps.label,
        onchange: (event) => settings('setNewAppMode', { mode: event.target.value }),
      }, behavior.newApps.options.map((option) => h('option', {
        value: option.mode, selected: option.mode === behavior.newApps.selection,
      }, option.title)))),
    h('h3', {}, shortcuts.header),
    shortcuts.recorders.map(shortcutRecorder),
    h('div', { class: 'bottom-bar' }, view.buttons.map((button) => h('button', {
      type: 'button', class: button.destructive ? 'destructive' : '',
      onclick: () => settings(button.action),
    }, button.title))));
}

// A recorder of the Shortcuts section: it shows the shortcut, or its invitation to record one
// (to type one while it records). Pressed, it records, and while it records the key
// presses it gets go to the simulated keyboard with their modifiers, as the window gets them on
// a Mac (Tab alone still moves on, so that the keyboard is never trapped). Its problem is said
// next to it, and read with it.
function shortcutRecorder(recorder) {
  const id = recorder.shortcut;
  const problemId = `shortcut-problem-${id}`;
  return h('div', { class: 'shortcut-row', dataset: { id: `shortcut:${id}` } },
    h('span', { class: 'shortcut-title', id: `shortcut-title-${id}` }, recorder.title),
    h('button', {
      type: 'button', class: `recorder${recorder.recording ? ' recording' : ''}`,
      'aria-labelledby': `shortcut-title-${id} shortcut-keys-${id}`,
      'aria-describedby': recorder.problem ? problemId : null,
      'aria-pressed': recorder.recording ? 'true' : 'false',
      dataset: { id: `recorder:${id}` },
      onclick: () => { if (!recorder.recording) settings('recordShortcut', { shortcut: id }); },
      onkeydown: (event) => {
        if (!recorder.recording || event.repeat) return;
        const plainTab = event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey;
        const command = keyCommand(event);
        if (plainTab || !command) return;
        event.preventDefault();
        event.stopPropagation();
        send(command);
      },
    }, h('span', { id: `shortcut-keys-${id}` }, recorder.recording ? recorder.placeholder : recorder.keys ?? recorder.placeholder)),
    recorder.keys ? h('button', {
      type: 'button', class: 'clear-shortcut', 'aria-label': `${recorder.clearTitle}: ${recorder.title}`,
      dataset: { id: `clear:${id}` },
      onclick: () => settings('clearShortcut', { shortcut: id }),
    }, recorder.clearTitle) : null,
    h('p', { class: 'shortcut-problem', id: problemId, role: 'status' }, recorder.problem ?? ''));
}

function welcomeView(view) {
  if (!view) return null;
  return h('div', { class: 'welcome' },
    h('h2', {}, view.heading.text),
    h('ol', {}, view.steps.map((step) => h('li', {},
      h('span', { class: 'number' }, step.number.text), h('span', {}, step.text.text)))),
    h('p', { class: 'secondary' }, view.closingNote.text));
}
