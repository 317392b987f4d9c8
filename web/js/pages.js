// What the other pages of this simulator in the same browser did, so that every footer stays
// true for what was done elsewhere. How many pages follow the simulator (in any browser) is the
// server's count of open event streams, not this channel's.

export class OtherPages {
  // onAction(text) with what another page did, in words.
  constructor({ onAction }) {
    if (typeof BroadcastChannel !== 'function') return;
    this.channel = new BroadcastChannel('tuckly-pages');
    this.channel.onmessage = ({ data }) => {
      if (data?.kind === 'action' && typeof data.text === 'string') onAction(data.text);
    };
  }

  tell(text) {
    this.channel?.postMessage({ kind: 'action', text });
  }
}
