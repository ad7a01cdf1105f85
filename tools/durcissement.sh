#!/usr/bin/env bash
# Le durcissement d'un paquet selon lintian (pointilleux) : chaque programme
# installé fortifié, avec protection de la pile, relro et liaison immédiate,
# ou une dérogation du paquet (paquet/lintian/zovrivura) qui dit pourquoi.
# Lancé par tools/paquet.sh sur la construction du paquet (build-paquet/)
# avant que le paquet ne sorte, et par l'essai paquet.debian quand sa
# construction est celle du paquet.
#   tools/durcissement.sh PAQUET.deb
# Code 0 quand lintian ne dit rien du durcissement, 1 sinon (ses étiquettes affichées).
set -euo pipefail

paquet=${1:?usage : tools/durcissement.sh PAQUET.deb}
command -v lintian >/dev/null 2>&1 || { printf 'durcissement : lintian manque (tools/preparer.sh l'\''installe).\n' >&2; exit 1; }
etiquettes=$(lintian --display-info --pedantic --tag-display-limit 0 -- "$paquet" | grep -E '^[EWIPX]: [^ ]+: hardening-' || true)
if [[ -n $etiquettes ]]; then
    printf 'durcissement : lintian trouve le paquet %s mal durci :\n%s\n' "$(basename -- "$paquet")" "$etiquettes" >&2
    exit 1
fi
printf 'Durcissement vérifié (lintian --display-info --pedantic) : %s.\n' "$(basename -- "$paquet")"
