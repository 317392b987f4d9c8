// Wires the page: the stream of states and log lines to the desktop and the side panel, the
// modifier toggles, and the status line that shows refused commands.

import { h } from './dom.js';
import { follow, onAnswer } from './api.js';
import { Desktop } from './desktop.js';
import { Panel } from './panel.js';

// The on-screen modifier keys: each stays down for the next click, as a sticky key does.
class ModifierToggles {
  constructor(root) {
    this.buttons = [...root.querySelectorAll('[data-modifier]')];
    for (const button of this.buttons) {
      button.addEventListener('click', () => {
        const down = button.getAttribute('aria-pressed') !== 'true';
        button.setAttribute('aria-pressed', String(down));
      });
    }
  }

  // The names held down, released by the click that uses them.
  take() {
    const names = [];
    for (const button of this.buttons) {
      if (button.getAttribute('aria-pressed') === 'true') names.push(button.dataset.modifier);
      button.setAttribute('aria-pressed', 'false');
    }
    return names;
  }
}

const modifiers = new ModifierToggles(document.getElementById('modifiers'));
const desktop = new Desktop(document.getElementById('desktop'), modifiers);
const panel = new Panel(document.getElementById('panel'));
const connection = document.getElementById('connection');
const statusLine = document.getElementById('status-line');
let latest = null;

onAnswer((command, answer) => {
  const text = answer.ok ? `${command.cmd}: done${answer.blocked ? ` (waiting in the ${answer.blocked})` : ''}`
    : `${command.cmd}: ${answer.error}`;
  statusLine.replaceChildren(h('span', { class: answer.ok ? 'ok' : 'error' }, text));
});

follow({
  onState(state, revision) {
    latest = state;
    document.body.dataset.running = String(state.running);
    desktop.render(state, revision);
    panel.render(state);
    window.dispatchEvent(new CustomEvent('tuckly-state', { detail: state }));
  },
  onTimeline(lines) {
    panel.addTimeline(lines);
  },
  onConnection(open) {
    connection.dataset.state = open ? 'open' : 'closed';
    connection.textContent = open ? 'live' : 'disconnected (retrying)';
  },
});

// For tests and the console: the last state the simulator pushed.
window.tucklyState = () => latest;
