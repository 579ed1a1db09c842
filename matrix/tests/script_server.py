#!/usr/bin/python3
"""Runs the tests' reader scripts one after another in one process, so that
their libraries (ezdxf) are imported once for a whole run of the matrix.

Reads requests from stdin, one a line: the script's path and its arguments,
separated by tabs. Runs the script as its own command line would (its
sys.argv set, as __main__) and writes what it printed, then a line "\\x04"
alone; a script that fails writes "error <what>" before it.
"""
import contextlib
import io
import runpy
import sys
import traceback

sys.dont_write_bytecode = True  # nothing written beside the sources


def main():
    for request in sys.stdin:
        words = request.rstrip("\n").split("\t")
        if not words or not words[0]:
            continue
        out = io.StringIO()
        saved = sys.argv
        sys.argv = words
        try:
            with contextlib.redirect_stdout(out):
                runpy.run_path(words[0], run_name="__main__")
        except SystemExit:
            pass
        except Exception:  # noqa: BLE001 - told back to the test
            out.write("error " + traceback.format_exc().replace("\n", " | ") + "\n")
        finally:
            sys.argv = saved
        text = out.getvalue()
        sys.stdout.write(text)
        if text and not text.endswith("\n"):
            sys.stdout.write("\n")
        sys.stdout.write("\x04\n")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
