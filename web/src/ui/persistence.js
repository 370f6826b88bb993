// Stub until the saved-project module lands: nothing is stored or read.
export function saveToLocalStorage() {}
export function loadFromLocalStorage() { return false; }
export function attachPersistence() {}
