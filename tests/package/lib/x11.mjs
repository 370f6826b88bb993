// What the X server knows about a window, for a program that has no WebDriver: its pixels (through
// xwd) and the one thing no standard tool of the set-up does without a window manager, asking the
// window to close the way a window manager's close button does (WM_DELETE_WINDOW).
import { execFileSync } from 'node:child_process';
import { createConnection } from 'node:net';

// The window's pixels: `{ width, height, rgb(x, y) -> [r, g, b] }`.
export function readWindow(display, id) {
  const dump = execFileSync('xwd', ['-display', display, '-id', id, '-silent'], { maxBuffer: 64 << 20 });
  const word = (i) => dump.readUInt32BE(i * 4);
  const [headerSize, format, width, height, byteOrder, bitsPerPixel, bytesPerLine] =
    [0, 2, 4, 5, 7, 11, 12].map(word);
  const masks = [14, 15, 16].map(word);
  const colourCount = word(19);
  if (format !== 2 || bitsPerPixel !== 32) throw new Error(`xwd: unexpected format ${format}/${bitsPerPixel} bpp`);
  const start = headerSize + colourCount * 12;  // header, then the colour map, then the rows
  const channel = (pixel, mask) => {
    const shift = 31 - Math.clz32(mask) - 7;  // the mask's top bit to bit 7
    return shift >= 0 ? (pixel & mask) >>> shift : (pixel & mask) << -shift;
  };
  return {
    width,
    height,
    rgb(x, y) {
      const at = start + y * bytesPerLine + x * 4;
      const pixel = byteOrder === 0 ? dump.readUInt32LE(at) : dump.readUInt32BE(at);
      return masks.map((mask) => channel(pixel, mask) & 0xff);
    },
  };
}

// Sends WM_DELETE_WINDOW to `id` over the display's local socket (the displays the tests start have
// no access control), and resolves once the server has taken the event.
export function requestClose(display, id) {
  const number = display.replace(/^:/, '').split('.')[0];
  const socket = createConnection(`/tmp/.X11-unix/X${number}`);
  const replies = [];
  let buffer = Buffer.alloc(0);
  let setupDone = false;
  const waiting = [];

  socket.on('data', (data) => {
    buffer = Buffer.concat([buffer, data]);
    if (!setupDone) {
      if (buffer.length < 8) return;
      const length = 8 + buffer.readUInt16LE(6) * 4;
      if (buffer.length < length) return;
      if (buffer[0] !== 1) socket.destroy(new Error(`the X server refused the connection (${buffer[0]})`));
      buffer = buffer.subarray(length);
      setupDone = true;
    }
    while (buffer.length >= 32) {
      const length = buffer[0] === 1 ? 32 + buffer.readUInt32LE(4) * 4 : 32;
      if (buffer.length < length) break;
      const packet = buffer.subarray(0, length);
      buffer = buffer.subarray(length);
      if (packet[0] === 0) socket.destroy(new Error(`X error ${packet[1]} for request ${packet[10]}`));
      else if (packet[0] === 1) { replies.push(packet); waiting.shift()?.(); }
    }
  });
  const reply = () => new Promise((res, rej) => {
    waiting.push(res);
    socket.once('error', rej);
  }).then(() => replies.shift());

  const internAtom = (name) => {
    const bytes = Buffer.from(name, 'latin1');
    const padded = Math.ceil(bytes.length / 4) * 4;
    const request = Buffer.alloc(8 + padded);
    request.writeUInt8(16, 0);  // InternAtom, creating it if need be
    request.writeUInt16LE(2 + padded / 4, 2);
    request.writeUInt16LE(bytes.length, 4);
    bytes.copy(request, 8);
    socket.write(request);
    return reply().then((packet) => packet.readUInt32LE(8));
  };

  return new Promise((res, rej) => {
    socket.once('error', rej);
    socket.once('connect', async () => {
      try {
        // Little-endian, protocol 11.0, no authorisation.
        socket.write(Buffer.from([0x6c, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0]));
        const protocols = await internAtom('WM_PROTOCOLS');
        const deleteWindow = await internAtom('WM_DELETE_WINDOW');
        const send = Buffer.alloc(44);
        send.writeUInt8(25, 0);  // SendEvent, to the client that made the window
        send.writeUInt16LE(11, 2);
        send.writeUInt32LE(Number(id), 4);
        send.writeUInt8(33, 12);  // ClientMessage, 32-bit data
        send.writeUInt8(32, 13);
        send.writeUInt32LE(Number(id), 16);
        send.writeUInt32LE(protocols, 20);
        send.writeUInt32LE(deleteWindow, 24);  // then the time: 0, CurrentTime
        socket.write(send);
        socket.write(Buffer.from([43, 0, 1, 0]));  // GetInputFocus: its reply follows the event
        await reply();
        socket.end();
        res();
      } catch (error) {
        socket.destroy();
        rej(error);
      }
    });
  });
}
