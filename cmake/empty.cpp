// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for a library whose folder has no sources yet.
