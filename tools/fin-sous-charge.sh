#!/usr/bin/env bash
# La fin du programme mise à l'épreuve : les cas de fin de tests_shell
# (FinBoutEnBout : TERM, INT, HUP sur la fenêtre principale juste après la
# création du premier administrateur, perte de l'écran, puis le démarrage
# suivant) passent N fois, P à la fois, sous une charge des processeurs ;
# chaque passage vérifie lui-même son dossier par « gfix -v -full ». La fin
# vient de 0 à 1 s après l'apparition de la fenêtre (ZOV_FIN_ATTENTE). À la
# fin : le compte des passages réussis, les erreurs de pages relevées, et ce
# que la validation a écrit dans le journal du moteur pour ces dossiers.
#   tools/fin-sous-charge.sh                      (build, 20 passages, 4 à la fois, 4 boucles de charge)
#   ZOV_PASSAGES=40 ZOV_PARALLELE=6 ZOV_CHARGE=8 tools/fin-sous-charge.sh [dossier de construction]
#   ZOV_PROGRAMME_ESSAYE=/autre/bin/ZovRivura tools/fin-sous-charge.sh   (un autre programme, les mêmes cas)
#   ZOV_FIN_ATTENTES="0 0.1" tools/fin-sous-charge.sh   (les moments de la fin, en secondes, tour à tour)
# Trop long pour l'intégration (plusieurs minutes) : hors de .ci/run ; la
# suite garde son seul passage de ces cas.
set -uo pipefail

racine=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
construction=${1:-$racine/build}
passages=${ZOV_PASSAGES:-20}
parallele=${ZOV_PARALLELE:-4}
charge=${ZOV_CHARGE:-4}

# Les sources de cette construction (les essais y lisent leurs fichiers).
sources=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$construction/CMakeCache.txt" 2>/dev/null)
[[ -n $sources ]] || sources=$racine
programme=${ZOV_PROGRAMME_ESSAYE:-$construction/bin/ZovRivura}
lanceur=$construction/tests/tests_shell
modele=${ZOV_MODELE:-$construction/tests/Modele.FDB}
for f in "$programme" "$lanceur" "$modele"; do
    [[ -e $f ]] || { echo "absent : $f (construire ZovRivura, tests_shell et la base modèle des tests)" >&2; exit 2; }
done
for outil in Xvfb xdotool gfix; do
    command -v "$outil" >/dev/null || { echo "outil absent : $outil" >&2; exit 2; }
done

travail=$(mktemp -d /tmp/zov-fin-sous-charge.XXXXXX)
echo "dossier de travail : $travail"

# Les journaux du moteur : celui du système (gfix, et le programme lancé en
# root) et ceux des racines privées qui naîtront sous le dossier de travail.
declare -A tailles
for j in /var/log/firebird/*.log; do
    [[ -f $j ]] && tailles[$j]=$(stat -c %s "$j")
done

# La charge : des boucles qui occupent chacune un processeur, de basse priorité.
charges=()
for ((i = 0; i < charge; ++i)); do
    nice -n 19 bash -c 'while :; do :; done' &
    charges+=($!)
done
trap 'kill "${charges[@]}" 2>/dev/null' EXIT

passage() {
    local n=$1 d=$travail/$1
    mkdir -p "$d"
    local debut=$SECONDS
    # La fin à un moment qui varie après l'apparition de la fenêtre : pendant
    # que le premier travail du dossier (statistiques des index, chiffres de
    # l'accueil) tourne encore.
    local attentes=(${ZOV_FIN_ATTENTES:-0 0.1 0.3 0.6 1})
    export ZOV_FIN_ATTENTE=${attentes[$((n % ${#attentes[@]}))]}
    TMPDIR=$d ZOV_MODELE=$modele ZOV_RACINE=$sources ZOV_PROGRAMME=$programme QT_QPA_PLATFORM=offscreen \
        QT_ENABLE_HIGHDPI_SCALING=0 "$lanceur" --gtest_filter='FinBoutEnBout.*' >"$d/sortie.log" 2>&1
    local code=$?
    echo "$n $code $((SECONDS - debut))" >>"$travail/resultats"
    echo "passage $n : code $code ($((SECONDS - debut)) s, fin $ZOV_FIN_ATTENTE s après la fenêtre)"
}
export -f passage
export travail modele sources programme lanceur

seq 1 "$passages" | xargs -P "$parallele" -I{} bash -c 'passage {}'
kill "${charges[@]}" 2>/dev/null
trap - EXIT

reussis=$(awk '$2 == 0' "$travail/resultats" | wc -l)
echo
echo "passages réussis : $reussis sur $passages (4 fins et 4 redémarrages chacun, gfix après chaque)"
if grep -l "FAILED\|Failure" "$travail"/*/sortie.log >/dev/null 2>&1; then
    echo "échecs :"
    grep -h -B2 -A6 "Failure" "$travail"/*/sortie.log | head -80
fi
echo
echo "erreurs de pages relevées par gfix :"
grep -h "page errors\|Number of" "$travail"/*/sortie.log | sort | uniq -c || echo "  aucune"

echo
echo "ce que la validation a écrit dans le journal du moteur pour ces dossiers :"
extrait=$travail/journal-moteur.txt
: >"$extrait"
for j in "${!tailles[@]}"; do
    tail -c +"$((tailles[$j] + 1))" "$j" 2>/dev/null | awk -v t="$travail" '
        /^[^ \t].*\t/ || /^[^ \t]/ { if (bloc != "" && garde) print bloc; bloc = $0; garde = 0; next }
        { bloc = bloc "\n" $0; if (index($0, t) > 0) garde = 1 }
        END { if (bloc != "" && garde) print bloc }' >>"$extrait"
done
while IFS= read -r j; do
    cat "$j" >>"$extrait"
done < <(find "$travail" -name 'firebird*.log' 2>/dev/null)
grep -c "Validation started" "$extrait" | sed 's/^/  validations : /'
grep -h "Validation finished" "$extrait" | sort | uniq -c | sed 's/^/  /'
grep -h -i "orphan\|error\|corrupt\|page [0-9]" "$extrait" | grep -v "Validation finished" | sort | uniq -c | head -40 | sed 's/^/  /'
echo "(journal complet : $extrait)"
[[ $reussis -eq $passages ]]
