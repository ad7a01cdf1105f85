#!/usr/bin/env bash
# Le bilan du serveur Firebird des tests (tools/serveur-firebird.sh bilan) sur un
# vrai serveur, tué en plein passage : il dit sa mort et son signal, nomme le
# premier cas « serveur » en échec après elle (pas celui d'avant, pas un cas qui
# n'est pas « serveur »), garde ses journaux ; vivant, il ne dit rien.
#   essai_mort_serveur.sh <sources>
set -euo pipefail
sources=$1
script=$sources/tools/serveur-firebird.sh
if ((EUID != 0)); then
    echo "essai ignoré : le serveur de test se lance en root."
    exit 77
fi

essai=$(mktemp -d "${TMPDIR:-/tmp}/zov-essai-mort.XXXXXX")
racine=""
finir() {
    if [[ -n $racine ]]; then "$script" arreter "$racine" >/dev/null 2>&1 || true; fi
    rm -rf -- "$essai"
}
trap finir EXIT

echec() {
    printf 'ÉCHEC : %s\n' "$*" >&2
    exit 1
}

variables=$("$script" demarrer 2>/dev/null) || echec "le serveur ne démarre pas"
racine=$(sed -n 's/^export ZOV_FB_RACINE=//p' <<<"$variables")
[[ -n $racine ]] || echec "pas de racine"

# Vivant : 0, rien sur la sortie d'erreur.
"$script" bilan "$racine" "$essai/horodatage.log" "$essai/garde" 2>"$essai/vivant.txt" ||
    echec "bilan d'un serveur vivant en échec : $(cat "$essai/vivant.txt")"
[[ ! -s $essai/vivant.txt ]] || echec "bilan d'un serveur vivant bavard : $(cat "$essai/vivant.txt")"

ligne() { printf '%s %s\n' "$EPOCHREALTIME" "$1" >>"$essai/horodatage.log"; }
ligne "  1/9 Test  #1: tests_a.Serveur/Avant ...........***Failed    0.10 sec"
read -r pid _ <"$racine/processus"
kill -KILL "$pid"
for ((i = 0; i < 50; ++i)); do
    [[ -f $racine/fin ]] && break
    sleep 0.1
done
[[ -f $racine/fin ]] || echec "la fin du serveur n'est pas notée"
ligne "  2/9 Test  #2: tests_b.Embarque ...........***Failed    0.10 sec"
ligne "  3/9 Test  #3: tests_c.Serveur/Passe ...........   Passed    0.10 sec"
ligne "  4/9 Test  #4: tests_d.Serveur/Victime ...........***Failed    0.10 sec"
ligne "  5/9 Test  #5: tests_e.Serveur/Suivante ...........***Failed    0.10 sec"

code=0
"$script" bilan "$racine" "$essai/horodatage.log" "$essai/garde" 2>"$essai/mort.txt" || code=$?
cat "$essai/mort.txt"
((code == 1)) || echec "bilan d'un serveur mort : code $code au lieu de 1"
grep -q "EST MORT à .*, tué par le signal 9 (KILL)" "$essai/mort.txt" || echec "ni la mort ni le signal"
grep -q "premier cas « serveur » en échec après sa mort : tests_d.Serveur/Victime ;" "$essai/mort.txt" ||
    echec "le premier cas touché n'est pas tests_d.Serveur/Victime"
[[ -f $essai/garde/fin && -f $essai/garde/serveur.log ]] || echec "journaux non gardés dans $essai/garde"
echo "bilan conforme"
