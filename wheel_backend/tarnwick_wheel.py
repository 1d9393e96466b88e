"""Build backend for `pip install .`: builds the extension with CMake and packs it as a wheel.

It uses only the standard library, CMake and a C++ compiler, so an offline
machine can install the module. When the checkout already has a Release build
in build/ for this interpreter (the one `scripts/demo.sh` makes), the module
is brought up to date there and packed, so the tree is not compiled twice.
Otherwise the build tree is kept in build-wheel/<tag>, so that a second
install only recompiles what changed. Compile jobs are sized as the test
script sizes them (scripts/jobs.sh: the cores, capped by the free memory;
TW_JOBS sets them).
"""

import base64
import hashlib
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import zipfile
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent
MODULE = "_tarnwick_sql"


def _project():
    text = (SOURCE / "pyproject.toml").read_text(encoding="utf-8")
    try:
        import tomllib
    except ImportError:  # Python < 3.11: the two fields are plain strings
        fields = dict(re.findall(r'^(name|version|description|requires-python)\s*=\s*"([^"]*)"',
                                 text, re.M))
        return fields
    return tomllib.loads(text)["project"]


def _tag():
    interpreter = f"cp{sys.version_info[0]}{sys.version_info[1]}"
    abi = interpreter + getattr(sys, "abiflags", "")
    platform = re.sub(r"[-.]", "_", sysconfig.get_platform())
    return f"{interpreter}-{abi}-{platform}"


def _dist_info_name():
    project = _project()
    return f"{project['name']}-{project['version']}.dist-info"


def _metadata():
    project = _project()
    lines = [
        "Metadata-Version: 2.1",
        f"Name: {project['name']}",
        f"Version: {project['version']}",
        f"Summary: {project.get('description', '')}",
    ]
    if project.get("requires-python"):
        lines.append(f"Requires-Python: {project['requires-python']}")
    return "\n".join(lines) + "\n"


def _wheel_file():
    return ("Wheel-Version: 1.0\nGenerator: tarnwick_wheel\nRoot-Is-Purelib: false\n"
            f"Tag: {_tag()}\n")


def _jobs():
    """The compile jobs scripts/jobs.sh gives (TW_JOBS, else the cores capped
    by the free memory); the cores when the script cannot run."""
    try:
        out = subprocess.run(["bash", str(SOURCE / "scripts" / "jobs.sh")], check=True,
                             capture_output=True, text=True).stdout.strip()
        return max(1, int(out))
    except (OSError, ValueError, subprocess.CalledProcessError):
        return os.cpu_count() or 1


def _cache_entries(build_dir):
    entries = {}
    try:
        text = (build_dir / "CMakeCache.txt").read_text(encoding="utf-8", errors="replace")
    except OSError:
        return entries
    for line in text.splitlines():
        m = re.match(r"^([A-Za-z0-9_]+):[A-Z]+=(.*)$", line)
        if m:
            entries[m.group(1)] = m.group(2)
    return entries


def _reusable_build():
    """build/ when it is a Release build of this checkout whose module is made
    for this interpreter (same version, ABI and extension suffix)."""
    build_dir = SOURCE / "build"
    cache = _cache_entries(build_dir)
    if not cache:
        return None
    if Path(cache.get("CMAKE_HOME_DIRECTORY", "")).resolve() != SOURCE:
        return None
    if cache.get("CMAKE_BUILD_TYPE") != "Release" or cache.get("TARNWICK_SANITIZE", "OFF") != "OFF":
        return None
    if cache.get("TARNWICK_BUILD_PYTHON", "ON") != "ON":
        return None
    python = cache.get("Python3_EXECUTABLE", "")
    try:
        probe = subprocess.run(
            [python, "-c", "import sys, sysconfig; print(sysconfig.get_config_var('EXT_SUFFIX')); "
             "print(sys.version_info[:2]); print(getattr(sys, 'abiflags', ''))"],
            check=True, capture_output=True, text=True).stdout.split("\n")
    except (OSError, subprocess.CalledProcessError):
        return None
    here = [sysconfig.get_config_var("EXT_SUFFIX"), str(sys.version_info[:2]), getattr(sys, "abiflags", "")]
    if probe[:3] != here:
        return None
    return build_dir


def _build_extension():
    build_dir = _reusable_build()
    if build_dir is None:
        build_dir = SOURCE / "build-wheel" / _tag()
        configure = [
            "cmake", "-S", str(SOURCE), "-B", str(build_dir),
            "-DCMAKE_BUILD_TYPE=Release",
            f"-DPython3_EXECUTABLE={sys.executable}",
            "-DTARNWICK_BUILD_TESTS=OFF",
            "-DTARNWICK_BUILD_BENCH=OFF",
        ]
        if shutil.which("ninja") and not (build_dir / "CMakeCache.txt").exists():
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
    subprocess.run(["cmake", "--build", str(build_dir), "--target", MODULE, "-j", str(_jobs())], check=True)
    suffix = sysconfig.get_config_var("EXT_SUFFIX")
    built = build_dir / "python" / f"{MODULE}{suffix}"
    if not built.exists():
        raise RuntimeError(f"the build did not produce {built}")
    return built


def _record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}"


def get_requires_for_build_wheel(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    dist_info = Path(metadata_directory) / _dist_info_name()
    dist_info.mkdir(parents=True, exist_ok=True)
    (dist_info / "METADATA").write_text(_metadata(), encoding="utf-8")
    (dist_info / "WHEEL").write_text(_wheel_file(), encoding="utf-8")
    return dist_info.name


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    built = _build_extension()
    project = _project()
    dist_info = _dist_info_name()
    files = [
        (built.name, built.read_bytes()),
        (f"{dist_info}/METADATA", _metadata().encode()),
        (f"{dist_info}/WHEEL", _wheel_file().encode()),
    ]
    record = [_record_line(name, data) for name, data in files]
    record.append(f"{dist_info}/RECORD,,")
    files.append((f"{dist_info}/RECORD", ("\n".join(record) + "\n").encode()))
    wheel_name = f"{project['name']}-{project['version']}-{_tag()}.whl"
    Path(wheel_directory).mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(Path(wheel_directory) / wheel_name, "w", zipfile.ZIP_DEFLATED) as wheel:
        for name, data in files:
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.external_attr = (0o755 if name == built.name else 0o644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            wheel.writestr(info, data)
    return wheel_name
