"""The asset build: plan every job, rebuild only what changed, in parallel.

A job makes one or more files in the flat output folder. Its key is a hash of
everything its bytes depend on (source texts, included parts, settings and the
code that makes it); a job runs only when one of its outputs is missing or its
key differs from the one recorded by the last successful build.
"""

from __future__ import annotations

import concurrent.futures
import dataclasses
import hashlib
import importlib
import json
import os
import pathlib
import sys
import time
import traceback

from . import tooling

STATE_FILE = ".gloamveil-assets.json"
MANIFEST = "manifest.txt"
# Raise to force a full rebuild after a change in how keys are computed.
STATE_VERSION = 1


class AssetError(Exception):
    """A problem in an asset source, reported with the file it comes from."""


@dataclasses.dataclass
class Job:
    outputs: tuple[str, ...]  # file names in the output folder
    key: str  # hash of everything the outputs depend on
    action: str  # "module:function", called as function(args, out_dir)
    args: dict
    source: str  # what to name in messages
    tools: tuple[str, ...] = ()  # external programs the action runs
    cost: float = 0.1  # rough seconds, to start long jobs first


def digest(*parts: object) -> str:
    h = hashlib.sha256()
    for part in parts:
        data = part if isinstance(part, bytes) else json.dumps(part, sort_keys=True, default=str).encode()
        h.update(len(data).to_bytes(8, "little"))
        h.update(data)
    return h.hexdigest()


_code_hashes: dict[str, str] = {}


def code_hash(*modules: str) -> str:
    """Hash of the source of the named gvassets modules (their code is part of every key they make)."""
    parts = []
    for name in modules:
        if name not in _code_hashes:
            path = pathlib.Path(__file__).with_name(name + ".py")
            _code_hashes[name] = hashlib.sha256(path.read_bytes()).hexdigest()
        parts.append(_code_hashes[name])
    return digest(*parts)


def write_atomic(path: pathlib.Path, data: bytes) -> None:
    tmp = path.with_name(f".{path.name}.{os.getpid()}.tmp")
    tmp.write_bytes(data)
    os.replace(tmp, path)


def _run_job(action: str, args: dict, out_dir: str) -> None:
    module_name, function_name = action.split(":")
    module = importlib.import_module(f"{__package__}.{module_name}")
    getattr(module, function_name)(args, pathlib.Path(out_dir))


@dataclasses.dataclass
class Result:
    built: list[str]
    removed: list[str]
    failed: list[str]
    seconds: float


def plan(source_dir: pathlib.Path, scales: tuple[int, ...] | None = None) -> list[Job]:
    from . import fonts, images, particles, sounds

    jobs: list[Job] = []
    jobs += images.plan(source_dir, scales or images.SCALES)
    jobs += particles.plan(source_dir)
    jobs += sounds.plan(source_dir)
    jobs += fonts.plan(source_dir)
    owners: dict[str, str] = {}
    for job in jobs:
        for name in job.outputs:
            if name in owners:
                raise AssetError(f"{name} is made by both {owners[name]} and {job.source}")
            owners[name] = job.source
    particles.check_textures(source_dir, set(owners))
    return jobs


def _load_state(path: pathlib.Path) -> dict[str, str]:
    try:
        state = json.loads(path.read_text())
        if state.get("version") == STATE_VERSION:
            return dict(state["outputs"])
    except (OSError, ValueError, KeyError, TypeError):
        pass
    return {}


def build(source_dir: pathlib.Path, out_dir: pathlib.Path, jobs_limit: int | None = None,
          log=print, scales: tuple[int, ...] | None = None) -> Result:
    start = time.monotonic()
    out_dir.mkdir(parents=True, exist_ok=True)
    jobs = plan(source_dir, scales)
    state_path = out_dir / STATE_FILE
    old_state = _load_state(state_path)
    state = dict(old_state)

    wanted = {name for job in jobs for name in job.outputs}
    removed = []
    for name in sorted(set(state) - wanted):
        (out_dir / name).unlink(missing_ok=True)
        del state[name]
        removed.append(name)

    dirty = [job for job in jobs
             if any(state.get(name) != job.key or not (out_dir / name).exists() for name in job.outputs)]
    tooling.require(sorted({tool for job in dirty for tool in job.tools}))

    built, failed = [], []
    if dirty:
        dirty.sort(key=lambda job: -job.cost)
        workers = max(1, min(jobs_limit or tooling.cpu_count(), len(dirty)))
        log(f"assets: building {len(dirty)} of {len(jobs)} jobs on {workers} workers")
        with concurrent.futures.ProcessPoolExecutor(max_workers=workers) as pool:
            futures = {pool.submit(_run_job, job.action, job.args, str(out_dir)): job for job in dirty}
            for future in concurrent.futures.as_completed(futures):
                job = futures[future]
                try:
                    future.result()
                except Exception as error:  # one broken asset must not hide the others
                    failed.append(job.source)
                    for name in job.outputs:
                        state.pop(name, None)
                    detail = str(error) if isinstance(error, (AssetError, tooling.ToolError)) else traceback.format_exc()
                    log(f"assets: FAILED {job.source}: {detail}")
                    continue
                for name in job.outputs:
                    state[name] = job.key
                built += job.outputs

    if state != old_state:
        write_atomic(state_path, json.dumps({"version": STATE_VERSION, "outputs": state},
                                            sort_keys=True, indent=0).encode())
    manifest = "".join(name + "\n" for name in sorted(wanted)).encode()
    path = out_dir / MANIFEST
    if not path.exists() or path.read_bytes() != manifest:
        write_atomic(path, manifest)
    return Result(sorted(built), removed, sorted(failed), time.monotonic() - start)


def main(argv: list[str] | None = None) -> int:
    import argparse

    parser = argparse.ArgumentParser(description="Build Gloamveil's packaged assets from their text sources.")
    parser.add_argument("--source", required=True, type=pathlib.Path, help="the assets/ source folder")
    parser.add_argument("--out", required=True, type=pathlib.Path, help="the flat output folder")
    parser.add_argument("--jobs", type=int, default=None, help="parallel workers (default: usable cores)")
    parser.add_argument("--scales", default="1,2",
                        help='image sets to make, comma-separated: "1,2" (default) or "1" for the 1x set alone')
    options = parser.parse_args(argv)
    try:
        scales = tuple(sorted({int(scale) for scale in options.scales.split(",")}))
    except ValueError:
        scales = ()
    if not scales or any(scale not in (1, 2) for scale in scales) or 1 not in scales:
        print(f'assets: error: --scales must be "1" or "1,2", not "{options.scales}"', file=sys.stderr)
        return 2
    try:
        result = build(options.source, options.out, options.jobs, scales=scales)
    except (AssetError, tooling.ToolError) as error:
        print(f"assets: error: {error}", file=sys.stderr)
        return 1
    if result.built or result.removed or result.failed:
        print(f"assets: {len(result.built)} made, {len(result.removed)} removed, "
              f"{len(result.failed)} failed in {result.seconds:.1f} s")
    return 1 if result.failed else 0
