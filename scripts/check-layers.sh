#!/usr/bin/env bash
# Fails when an include crosses the layer map, the "layers" block of ARCHITECTURE.md: a folder
# including one of a layer above it, a folder above the platform including a platform header other
# than pm/pm*.h, or a system library's header outside the folders that may use it. Tests, fuzz
# targets and benchmarks reach into the layers they test on purpose and are not checked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

map=$(awk '/^```layers$/ { inside = 1; next } inside && /^```$/ { exit } inside' ARCHITECTURE.md)
if [ -z "$map" ]; then
  echo "check-layers: ARCHITECTURE.md has no layers block" >&2
  exit 2
fi
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' |
  grep -vE '^(tests|fuzz|bench)/')
if [ ${#files[@]} -eq 0 ]; then
  echo "check-layers: no sources found; it reads the file list from git" >&2
  exit 2
fi

grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "${files[@]}" | awk -v map="$map" '
# The folder the map knows a path by: the top folder, or the area inside pm/, or "pm" for the
# public headers directly in pm/.
function folderOf(path,    parts, count) {
    count = split(path, parts, "/")
    if (parts[1] != "pm") return parts[1]
    return count == 2 ? "pm" : "pm/" parts[2]
}
function globRegex(glob) {
    gsub(/[.+?()|^$]/, "\\\\&", glob)
    gsub(/\*/, ".*", glob)
    return "^" glob "$"
}
function isPlatform(folder) { return folder == "pm" || folder ~ /^pm\// }
function fail(where, message) {
    print where ": " message
    failures++
}
function readMap(    lines, count, i, line, words, n, j, inAt) {
    count = split(map, lines, "\n")
    for (i = 1; i <= count; i++) {
        line = lines[i]
        sub(/#.*/, "", line)
        n = split(line, words, /[ \t]+/)
        if (words[1] == "") { for (j = 1; j < n; j++) words[j] = words[j + 1]; n-- }
        if (n == 0) continue
        if (words[1] == "library") {
            rules++
            inAt = 0
            for (j = 2; j <= n; j++) {
                if (words[j] == "in") { inAt = j; continue }
                if (!inAt) {
                    gsub(/[<>]/, "", words[j])
                    headers[rules] = headers[rules] (headers[rules] ? " " : "") globRegex(words[j])
                } else {
                    folders[rules] = folders[rules] (folders[rules] ? " " : "") globRegex(words[j])
                    foldersText[rules] = foldersText[rules] (foldersText[rules] ? " " : "") words[j]
                }
            }
            continue
        }
        layers++
        for (j = 1; j <= n; j++) layerOf[words[j]] = layers
    }
}
function matchesAny(text, regexes,    list, count, i) {
    count = split(regexes, list, " ")
    for (i = 1; i <= count; i++) if (text ~ list[i]) return 1
    return 0
}
function checkLibrary(where, folder, header,    rule) {
    for (rule = 1; rule <= rules; rule++)
        if (matchesAny(header, headers[rule]) && !matchesAny(folder, folders[rule]))
            fail(where, "<" header "> belongs to " foldersText[rule] " alone")
}
function checkProject(where, folder, header,    target) {
    if (header !~ /\//) return
    target = folderOf(header)
    if (!(target in layerOf)) fail(where, header " is in " target ", which the layer map lacks")
    else if (!isPlatform(folder) && isPlatform(target) && target != "pm")
        fail(where, header " is inside the platform: above it only pm/pm*.h")
    else if (layerOf[target] < layerOf[folder])
        fail(where, folder " includes " header " from a layer above it")
}
BEGIN { readMap() }
{
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    where = file ":" line
    folder = folderOf(file)
    if (!(folder in layerOf)) {
        if (!(folder in reported)) fail(file, "its folder " folder " is not in the layer map")
        reported[folder] = 1
        next
    }
    includes++
    seen[file] = 1
    if (match(rest, /<[^>]+>/)) checkLibrary(where, folder, substr(rest, RSTART + 1, RLENGTH - 2))
    else if (match(rest, /"[^"]+"/)) checkProject(where, folder, substr(rest, RSTART + 1, RLENGTH - 2))
}
END {
    for (file in seen) checked++
    if (failures) {
        print failures " include(s) break the layer map in ARCHITECTURE.md" > "/dev/stderr"
        exit 1
    }
    print "layers: " includes " includes in " checked " files keep to the layer map"
}'
