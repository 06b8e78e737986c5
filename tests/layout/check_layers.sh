#!/usr/bin/env bash
# Checks that includes between the folders of src/ run one way, down the
# layers, and that only src/platform/qt/ includes Qt.
# Usage: check_layers.sh SRC_DIR
set -uo pipefail
src="${1:?source folder}"
declare -A allowed=(
  [platform]=""
  [messages]="platform"
  [image]="messages platform"
  [wavelet]="image messages platform"
  [zerotree]="wavelet image messages platform"
  [compare]="image messages platform"
  [dialogs]="messages platform"
  [framework]="dialogs messages platform"
  [plot]="framework dialogs messages platform"
  [windows]="plot framework dialogs image wavelet zerotree compare messages platform"
  [app]="windows plot framework dialogs image wavelet zerotree compare messages platform"
)
status=0
while IFS= read -r file; do
  rel="${file#"$src"/}"
  folder="${rel%%/*}"
  if [[ -z "${allowed[$folder]+set}" ]]; then
    echo "$rel: folder '$folder' has no place in the layers"; status=1; continue
  fi
  while IFS= read -r target; do
    [[ "$target" == "$folder" ]] && continue
    [[ " ${allowed[$folder]} " == *" $target "* ]] && continue
    echo "$rel includes $target/, which is not below $folder/"; status=1
  done < <(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)/.*|\1|p' "$file")
  if [[ "$rel" != platform/qt/* ]] && grep -Eq '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$file"; then
    echo "$rel includes Qt outside platform/qt/"; status=1
  fi
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
[[ $status -eq 0 ]] && echo "includes follow the layers"
exit $status
