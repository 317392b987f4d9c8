// Key presses as the simulated keyboard sends them: the `key` command's name for the key a
// browser event pressed, with its modifiers. The physical key (event.code) is what counts, as
// on a Mac, where ⌥H types "˙" but is still the H key.

import { send } from './api.js';

const kNamedCodes = {
  Space: 'Space', Enter: 'Return', NumpadEnter: 'Return', Tab: 'Tab', Escape: 'Escape',
  Backspace: 'Delete', Delete: 'ForwardDelete', Home: 'Home', End: 'End', PageUp: 'PageUp',
  PageDown: 'PageDown', ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down',
  Minus: '-', Equal: '=', BracketLeft: '[', BracketRight: ']', Semicolon: ';', Quote: "'",
  Comma: ',', Period: '.', Slash: '/', Backslash: '\\', Backquote: '`',
};

// The `key` command's name of the event's key; null for a modifier alone or a key the
// simulated keyboard does not have.
export function keyName(event) {
  const { code } = event;
  if (/^Key[A-Z]$/.test(code)) return code.slice(3);
  if (/^Digit[0-9]$/.test(code)) return code.slice(5);
  if (/^F([1-9]|1[0-9]|20)$/.test(code)) return code;
  return kNamedCodes[code] ?? null;
}

export function keyModifiers(event) {
  const names = [];
  if (event.ctrlKey) names.push('control');
  if (event.altKey) names.push('option');
  if (event.shiftKey) names.push('shift');
  if (event.metaKey) names.push('command');
  return names;
}

// The `key` command for the event, or null when its key is not on the simulated keyboard.
export function keyCommand(event) {
  const key = keyName(event);
  return key ? { cmd: 'key', key, modifiers: keyModifiers(event) } : null;
}

// Whether the press could be a global shortcut: a key held with ⌃, ⌥ or ⌘, or a function key.
// Other keys belong to what has the focus on the page.
function mayBeShortcut(event) {
  return event.ctrlKey || event.altKey || event.metaKey || /^F([1-9]|1[0-9]|20)$/.test(event.code);
}

// Presses on the desktop that no control took and that could be a global shortcut go to the
// simulated keyboard, so that Tuckly's hot keys work wherever the page's focus is on it.
export function forwardShortcuts(desktop) {
  desktop.addEventListener('keydown', (event) => {
    if (event.defaultPrevented || event.repeat || !mayBeShortcut(event)) return;
    const command = keyCommand(event);
    if (!command) return;
    event.preventDefault();
    send(command);
  });
}
