// The UNDO and REDO buttons follow the history: anything that moves in it or trims it calls this.
import { state } from '../state.js';
import { canUndo, canRedo } from '../model/history.js';
import { el } from './dom.js';

export function updateHistoryButtons() {
  el('undoBtn').disabled = !canUndo(state);
  el('redoBtn').disabled = !canRedo(state);
}
