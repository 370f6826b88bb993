// Stub until the design-preset menu lands.
export function buildPresetCatalogue() {}
export function attachPresetMenu() {}
