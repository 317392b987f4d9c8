// The page's two channels to the simulator: commands (POST /command, the script protocol's
// answers) and the stream of what changed (GET /events).

const listeners = new Set();

// Sends one command and returns its answer ({ok: true, ...} or {ok: false, error}).
export async function send(command) {
  let answer;
  try {
    const response = await fetch('/command', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(command),
    });
    answer = await response.json();
  } catch (failure) {
    answer = { ok: false, error: `no answer from the simulator (${failure.message})` };
  }
  for (const listener of listeners) listener(command, answer);
  return answer;
}

// Called with (command, answer) after every command.
export function onAnswer(listener) {
  listeners.add(listener);
}

// Follows the simulator: onState(state, revision) for every new state, onTimeline(lines) for the log
// lines added since, onConnection(open) when the stream opens or drops (the browser reconnects).
export function follow({ onState, onTimeline, onConnection }) {
  const source = new EventSource('/events');
  // The event's id is the state's revision.
  source.addEventListener('state', (event) => onState(JSON.parse(event.data), Number(event.lastEventId)));
  source.addEventListener('timeline', (event) => onTimeline(JSON.parse(event.data)));
  source.addEventListener('open', () => onConnection(true));
  source.addEventListener('error', () => onConnection(false));
  return source;
}
