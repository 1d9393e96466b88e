"""The `pip install .` backend: it packs the demo's build when that build was
made for this interpreter, and sizes its compile jobs as the test script
does."""

import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "wheel_backend"))

import tarnwick_wheel  # noqa: E402


def cache(root, **entries):
    values = {
        "CMAKE_HOME_DIRECTORY:INTERNAL": str(root),
        "CMAKE_BUILD_TYPE:STRING": "Release",
        "TARNWICK_SANITIZE:BOOL": "OFF",
        "TARNWICK_BUILD_PYTHON:BOOL": "ON",
        "Python3_EXECUTABLE:FILEPATH": sys.executable,
    }
    for key, value in entries.items():
        name = next(k for k in values if k.startswith(key + ":"))
        values[name] = value
    (root / "build").mkdir(exist_ok=True)
    (root / "build" / "CMakeCache.txt").write_text(
        "# This is the CMakeCache file.\n" + "".join(f"{k}={v}\n" for k, v in values.items()))


@pytest.fixture
def source(tmp_path, monkeypatch):
    monkeypatch.setattr(tarnwick_wheel, "SOURCE", tmp_path.resolve())
    return tmp_path.resolve()


def test_a_release_build_of_this_checkout_for_this_interpreter_is_reused(source):
    cache(source)
    assert tarnwick_wheel._reusable_build() == source / "build"


@pytest.mark.parametrize("entries", [
    {"CMAKE_BUILD_TYPE": "Debug"},
    {"TARNWICK_SANITIZE": "ON"},
    {"TARNWICK_BUILD_PYTHON": "OFF"},
    {"CMAKE_HOME_DIRECTORY": "/somewhere/else"},
    {"Python3_EXECUTABLE": "/no/such/python"},
], ids=lambda e: "-".join(f"{k}={v}" for k, v in e.items()))
def test_other_builds_are_not_reused(source, entries):
    cache(source, **entries)
    assert tarnwick_wheel._reusable_build() is None


def test_no_build_is_not_reused(source):
    assert tarnwick_wheel._reusable_build() is None


def test_jobs_follow_tw_jobs(monkeypatch):
    monkeypatch.setenv("TW_JOBS", "3")
    assert tarnwick_wheel._jobs() == 3
    monkeypatch.delenv("TW_JOBS")
    assert 1 <= tarnwick_wheel._jobs() <= (os.cpu_count() or 1)
