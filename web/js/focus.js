// Where the keyboard goes when what had it goes away: a button that an update disables or
// removes (Launch once Tuckly runs, an app's Quit once it quit, a menu entry once its menu
// closed) hands the focus to its neighbour, never to the page's body.

const kFocusable = 'button, [href], input, select, textarea, summary, [tabindex]';

function usable(element) {
  return element.isConnected && !element.disabled && !element.closest('[hidden], [inert]')
    && element.getClientRects().length > 0;
}

// The focusable elements of `root` in document order, usable or not, so that a place among
// them survives an update that disables one of them.
function focusables(root) {
  return [...root.querySelectorAll(kFocusable)].filter((element) => element.tabIndex >= -1);
}

export class FocusKeeper {
  constructor(desktop, panel) {
    this.desktop = desktop;
    this.panel = panel;
    this.memory = null;
  }

  // Before an update: what has the focus, and its place in its section of the side panel.
  before() {
    const element = document.activeElement;
    if (!element || element === document.body) return;
    const section = this.panel.contains(element) ? element.closest('details[id]') : null;
    this.memory = {
      element,
      sectionId: section?.id ?? null,
      index: section ? focusables(section).indexOf(element) : -1,
    };
  }

  // After it: a focus that was lost goes to the nearest usable place.
  after() {
    const memory = this.memory;
    this.memory = null;
    if (!memory) return;
    const { element } = memory;
    if (document.activeElement === element && usable(element)) return;
    // Something else took the focus on purpose (a menu or an alert that opened).
    if (document.activeElement && document.activeElement !== document.body
      && document.activeElement !== element) return;
    if (memory.sectionId) {
      const section = document.getElementById(memory.sectionId);
      if (section) {
        const all = focusables(section);
        const after = all.slice(memory.index).find(usable);
        const before = all.slice(0, memory.index).reverse().find(usable);
        const next = after ?? before;
        if (next) {
          next.focus();
          return;
        }
      }
    }
    this.fallBack();
  }

  // The toggle when Tuckly is on the bar, else the side panel's Launch (the next step), else
  // the desktop itself.
  fallBack() {
    const candidates = [
      this.desktop.querySelector('.item.toggle'),
      this.panel.querySelector('#tuckly .buttons button:not(:disabled)'),
      this.desktop.querySelector('.menubar .item[tabindex="0"]'),
    ];
    const target = candidates.find((candidate) => candidate && usable(candidate));
    if (target) target.focus();
    else this.desktop.focus();
  }
}
