#!/usr/bin/env bash
# Construit en Release (dans son propre dossier) et lance chaque programme de
# bench/ ; affiche une ligne par chiffre avec son objectif, et finit en erreur
# quand un chiffre manque son objectif ou qu'un programme échoue.
#   tools/mesurer.sh
#   tools/mesurer.sh --complet                 le dossier de dix ans à sa pleine taille
#   tools/mesurer.sh bench_dix_ans ...         seulement ces programmes
#   ZOV_MESURES=/chemin ZOV_TACHES=3 tools/mesurer.sh
# Le format des lignes que les programmes impriment est décrit dans
# docs/construction.md (« Mesures »). Non lancé par .ci/run.
set -euo pipefail

# Le dossier de dix ans (bench/DossierDixAns.h) : au dixième par défaut,
# entier avec --complet (le premier passage le construit, long).
seuls=()
for argument in "$@"; do
    case $argument in
    --complet) export ZOV_DOSSIER_DIX_ANS=complet ;;
    -*)
        echo "Usage : tools/mesurer.sh [--complet] [programme...]" >&2
        exit 2
        ;;
    *) seuls+=("$argument") ;;
    esac
done

racine=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
construction=${ZOV_MESURES:-$racine/build-mesures}
taches=${ZOV_TACHES:-$(nproc)}

mkdir -p "$construction"
journal=$construction/construction.log
if [[ ! -f "$construction/build.ninja" ]]; then
    cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOV_TESTS=OFF -DZOV_BENCH=ON >"$journal" 2>&1 ||
        { cat "$journal" >&2; exit 1; }
fi
ninja -C "$construction" -j "$taches" >"$journal" 2>&1 || { cat "$journal" >&2; exit 1; }

journaux=$construction/mesures
mkdir -p "$journaux"

# Les mesures qui comparent le serveur Firebird au moteur embarqué ont un
# serveur à elles (tools/serveur-firebird.sh), arrêté en sortant ; sans lui
# (pas root, Firebird absent), elles le disent et ne donnent que l'embarqué.
if [[ -x "$construction/bench/bench_enregistrement_serveur" && -z ${ZOV_FB_SERVEUR:-} ]] && ((EUID == 0)); then
    if serveur=$("$racine/tools/serveur-firebird.sh" demarrer 2>"$journaux/serveur-firebird.log"); then
        eval "$serveur"
        # shellcheck disable=SC2064 # la racine est connue maintenant
        trap "\"$racine/tools/serveur-firebird.sh\" arreter '$ZOV_FB_RACINE' >/dev/null 2>&1 || true" EXIT
    else
        echo "Serveur Firebird de mesure non démarré (voir $journaux/serveur-firebird.log)." >&2
    fi
fi

# "<libellé> : ... <valeur> (objectif : <borne> au plus|au moins)" ; la
# valeur est le dernier nombre avant la parenthèse, la virgule décimale admise.
motif='^(.*[[:space:]])(x?)(-?[0-9]+([.,][0-9]+)?)[^0-9(]*\(objectif : ([0-9]+([.,][0-9]+)?) (au plus|au moins)\)[[:space:]]*$'

atteints=0
manques=0
ajuger=0
echecs=0
programmes=0
for programme in "$construction"/bench/bench_*; do
    [[ -f "$programme" && -x "$programme" ]] || continue
    nom=$(basename -- "$programme")
    if ((${#seuls[@]} > 0)); then
        choisi=0
        for s in "${seuls[@]}"; do
            [[ $nom == "$s" ]] && choisi=1
        done
        ((choisi)) || continue
    fi
    programmes=$((programmes + 1))
    sortie=$journaux/$nom.txt
    # Sans les couleurs de la console de Google Benchmark. Les chiffres d'un
    # programme qui échoue comptent aussi. La sortie d'erreur va à part : un
    # avertissement de Qt écrit au milieu d'une ligne de chiffres la
    # couperait et la laisserait sans jugement.
    echoue=0
    "$programme" 2>"$journaux/$nom.erreurs" | sed -E 's/\x1b\[[0-9;]*m//g' >"$sortie" || echoue=1
    trouve=0
    while IFS= read -r ligne; do
        [[ "$ligne" == *"(objectif :"* ]] || continue
        trouve=1
        if [[ "$ligne" =~ $motif ]]; then
            valeur=${BASH_REMATCH[3]//,/.}
            borne=${BASH_REMATCH[5]//,/.}
            sens=${BASH_REMATCH[7]}
            if awk -v v="$valeur" -v b="$borne" -v s="$sens" 'BEGIN { exit !((s == "au plus") ? (v <= b) : (v >= b)) }'; then
                echo "atteint  $nom : $ligne"
                atteints=$((atteints + 1))
            else
                echo "MANQUÉ   $nom : $ligne"
                manques=$((manques + 1))
            fi
        else
            echo "à juger  $nom : $ligne"
            ajuger=$((ajuger + 1))
        fi
    done <"$sortie"
    if ((echoue)); then
        echo "ÉCHEC    $nom : le programme a échoué (voir $sortie et $journaux/$nom.erreurs)"
        echecs=$((echecs + 1))
    elif ((trouve == 0)); then
        echo "ÉCHEC    $nom : aucun chiffre avec son objectif (voir $sortie)"
        echecs=$((echecs + 1))
    fi
done

if ((programmes == 0)); then
    echo "Aucun programme de mesure dans $construction/bench." >&2
    exit 1
fi
echo "Chiffres : $atteints atteints, $manques manqués, $ajuger à juger ; programmes : $programmes lancés, $echecs en échec." \
    "Sorties complètes : $journaux"
((manques == 0 && echecs == 0))
