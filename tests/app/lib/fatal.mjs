// The dialog of a start-up failure that ends the program: found on the X server and answered with
// Return, as a user would (without a window manager the keyboard goes where the pointer is).
import { x11 } from './x11.mjs';

export async function answerFatalDialog(display) {
  const screen = x11(display);
  const dialog = await screen.window('^Zanfora Desktop$', 'the dialog of the failed start');
  const box = screen.geometry(dialog);
  screen.xdotool('mousemove', box.x + Math.round(box.width / 2), box.y + Math.round(box.height / 2));
  screen.key('Return');
  return dialog;
}
