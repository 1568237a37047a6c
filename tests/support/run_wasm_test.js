// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a test program built for WebAssembly under node, with its arguments,
// and ends with its exit code:
//
//   node run_wasm_test.js calc_tests.js --gtest_filter=...
//
// A program that links Qt is a module factory (Qt builds every program so);
// it is called here. Any other program runs as it is loaded.
"use strict";

const path = require("path");

const [program, ...args] = process.argv.slice(2);
process.argv = [process.argv[0], program, ...args];
const loaded = require(path.resolve(program));
if (typeof loaded === "function") {
    loaded({ arguments: args }).catch(function (error) {
        console.error(error);
        process.exit(1);
    });
}
