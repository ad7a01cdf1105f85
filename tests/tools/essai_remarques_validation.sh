#!/usr/bin/env bash
# Le jugement des validations de tools/postes-serveur-tue.sh (--juger) : les
# remarques qu'un serveur tué laisse sans que rien soit atteint passent
# (pages orphelines, coupures de pages d'index aux niveaux supérieurs, pages
# filles d'un index que leur parent ne nomme pas, page de données encore dite
# balayée par sa page de pointeurs), et rien d'autre : une page
# d'index corrompue, une page doublement prise, un nœud manquant au niveau
# des feuilles, une somme de contrôle fausse, une erreur comptée, un code de
# gfix ou de la validation en ligne le font échouer, seuls ou au milieu des
# admises.
#   essai_remarques_validation.sh <sources>
set -euo pipefail
sources=$1
juge=$sources/tools/postes-serveur-tue.sh
essai=$(mktemp -d "${TMPDIR:-/tmp}/zov-essai-remarques.XXXXXX")
trap 'rm -rf -- "$essai"' EXIT

echec() {
    printf 'ÉCHEC : %s\n' "$*" >&2
    exit 1
}

admises='Warning: Page 1234 is an orphan
Warning: Index 1 misses node on page 456 level 1 at offset 78
Warning: Index 2 has inconsistent left sibling pointer, page 99 level 2 at offset 40
Warning: Index 3 has orphan child page at page 1987
Warning: Index 4 has orphan child page at page 1615 in table MOUVEMENTS_STOCK (204)
Warning: Pointer page 274 {sequence 0} bits {0x04 swept} are not consistent with data page 1337 {sequence 0} state {0x00 } in table COMPTEURS_SERIES (141)
Validation finished: 0 errors, 6 warnings, 1 fixed'

# Un dossier de validations : le journal du moteur, gfix, la validation en ligne.
poser() {
    local d=$essai/$1
    mkdir -p "$d"
    printf '%s\n' "$2" >"$d/moteur.txt"
    printf 'Summary of validation errors\n\n\tNumber of index page warnings : 3\n' >"$d/gfix.txt"
    echo "${4:-0}" >"$d/gfix.code"
    printf '08:12:01.25 Relation 128 (PIECES_VENTE)\n08:12:01.27 \tWarning: Index 3 has orphan child page at page 1987 \n08:12:01.28 \tWarning: Index 4 has orphan child page at page 1615 in table MOUVEMENTS_STOCK (204)\n08:12:01.30 Relation 128 (PIECES_VENTE) is ok\n%s' "$3" >"$d/en-ligne.txt"
    echo "${5:-0}" >"$d/en-ligne.code"
    printf '%s' "$d"
}

juger() { bash "$juge" --juger "$1" >"$1.sortie" 2>&1; }

d=$(poser admises "$admises" "")
juger "$d" || echec "les remarques admises ne passent pas : $(cat "$d.sortie")"
grep -q '1 pages orphelines, 2 remarques sur les niveaux supérieurs d.un index, 2 pages filles d.un index que leur parent ne nomme pas, 1 pages de données encore dites balayées' "$d.sortie" ||
    echec "comptes faux : $(cat "$d.sortie")"

n=0
while IFS='|' read -r nom remarque; do
    n=$((n + 1))
    d=$(poser "faute$n" "$admises"$'\n'"$remarque" "")
    if juger "$d"; then echec "$nom passe : $(cat "$d.sortie")"; fi
    grep -qF "non admise : $remarque" "$d.sortie" || grep -q 'la validation relève des erreurs' "$d.sortie" ||
        echec "$nom non nommée : $(cat "$d.sortie")"
done <<'CAS'
feuille|Warning: Index 1 misses node on page 456 level 0 at offset 78
index corrompu|Error: Index 4 is corrupt on page 55 level 0 at offset 66. File: btr.cpp, line: 1
double|Warning: Page 77 doubly allocated
somme|Error: Checksum error on page 9
fille au milieu|Warning: Index 3 has orphan child page at page 1987 level 0
fille d'une table suivie d'autre chose|Warning: Index 4 has orphan child page at page 1615 in table MOUVEMENTS_STOCK (204) level 0
erreurs comptées|Validation finished: 1 errors, 4 warnings, 0 fixed
autre drapeau|Warning: Pointer page 274 {sequence 0} bits {0x01 full} are not consistent with data page 1337 {sequence 0} state {0x00 } in table COMPTEURS_SERIES (141)
balayée sans être vide|Warning: Pointer page 274 {sequence 0} bits {0x04 swept} are not consistent with data page 1337 {sequence 0} state {0x02 secondary} in table COMPTEURS_SERIES (141)
CAS

d=$(poser gfix "$admises" "" 1)
if juger "$d"; then echec "un code de gfix non nul passe"; fi
d=$(poser en-ligne "$admises" $'08:12:02.00 \tError: Page 88 wrong type (expected 7 encountered 5)\n' 0 0)
if juger "$d"; then echec "une erreur de la validation en ligne passe"; fi
d=$(poser code-en-ligne "$admises" "" 0 1)
if juger "$d"; then echec "un code de la validation en ligne non nul passe"; fi
echo "remarques de validation : admises et fautes jugées comme il faut"
