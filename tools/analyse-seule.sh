#!/bin/sh
# Lanceur de compilation des programmes de bench/ dans la construction des
# tests : le compilateur les analyse en entier (-fsyntax-only : en-têtes,
# modèles instanciés, avertissements, dépendances pour ninja), sans produire
# de code ; l'objet attendu reste vide, aucun programme ne le lie.
#   analyse-seule.sh <compilateur> <options...> -o <objet> ...
set -eu
objet=
precedent=
for argument in "$@"; do
    if [ "$precedent" = -o ]; then objet=$argument; fi
    precedent=$argument
done
"$@" -fsyntax-only
if [ -n "$objet" ]; then : >"$objet"; fi
