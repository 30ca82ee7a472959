// SPDX-License-Identifier: GPL-3.0-or-later
// The page's elements that several of its parts use.

const byId = (id) => document.getElementById(id);

const view = byId('view');
const viewContext = view.getContext('2d', { alpha: false });
const statusBar = byId('StatusBar1');
const meretEdit = byId('MeretEdit');
const nodeSpins = {
    NodeSpin: byId('NodeSpin'),
    NodeSpinV: byId('NodeSpinV'),
    NodeSpinF: byId('NodeSpinF'),
};

export { byId, view, viewContext, statusBar, meretEdit, nodeSpins };
