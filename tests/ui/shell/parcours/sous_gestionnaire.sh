#!/usr/bin/env bash
# Le parcours de tout le menu comme sur le poste d'un garage : un écran de
# 1360 × 768 (Xvfb) tenu par un gestionnaire de fenêtres léger (IceWM, ses
# cadres et son panneau), le programme sur la plate-forme xcb.
#   sous_gestionnaire.sh <tests_parcours> [options de gtest]
# Un outil manquant : échec sous CI=true, cas ignoré (77) ailleurs.
set -euo pipefail

lanceur=$1
shift

for outil in Xvfb icewm xprop; do
    if ! command -v "$outil" >/dev/null 2>&1; then
        [[ ${CI:-} == true ]] && { printf 'ÉCHEC : %s manque (tools/preparer.sh l'\''installe).\n' "$outil" >&2; exit 1; }
        printf 'ignoré : %s manque (tools/preparer.sh l'\''installe).\n' "$outil"
        exit 77
    fi
done

essai=$(mktemp -d "${TMPDIR:-/tmp}/zov-gestionnaire.XXXXXX")
pids=()
fin() {
    local p
    for p in "${pids[@]}"; do
        kill "$p" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf -- "$essai"
}
trap fin EXIT

# Un écran libre : Xvfb choisit son numéro et l'écrit.
Xvfb -displayfd 3 -screen 0 1360x768x24 -nolisten tcp -auth /dev/null 3>"$essai/ecran" >"$essai/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [[ -s $essai/ecran ]] && break
    sleep 0.1
done
[[ -s $essai/ecran ]] || { printf 'ÉCHEC : Xvfb ne démarre pas.\n' >&2; cat "$essai/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(tr -d '\n' <"$essai/ecran")

# IceWM avec ses réglages d'usine, hors du dossier de l'utilisateur.
mkdir -p "$essai/icewm"
ICEWM_PRIVCFG=$essai/icewm icewm >"$essai/icewm.log" 2>&1 &
pids+=($!)
# Prêt quand il annonce la zone de travail que son panneau laisse.
for _ in $(seq 100); do
    zone=$(xprop -root _NET_WORKAREA 2>/dev/null || true)
    [[ $zone == *'='* && $zone != *' 768'* ]] && break
    sleep 0.1
done
printf 'Écran %s, %s\n' "$DISPLAY" "${zone:-sans zone de travail}"

export QT_QPA_PLATFORM=xcb ZOV_GESTIONNAIRE_FENETRES=IceWM
"$lanceur" --gtest_filter='ParcoursNavigation.SousUnGestionnaireDeFenetres*' "$@"
