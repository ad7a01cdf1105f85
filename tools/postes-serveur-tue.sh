#!/usr/bin/env bash
# Le serveur tué sous la charge de plusieurs postes : sur un serveur Firebird
# privé (tools/serveur-firebird.sh), un dossier copié de la base modèle ; huit
# postes en ligne de commande (build/tests/ZovRivura-poste-test) enregistrent
# par l'enregistrement du programme, comme une personne, tour à tour une
# facture validée, un règlement reçu et une entrée en stock : un à la fois, une
# demi-seconde de pause après un refus, puis le suivant. Pendant ce temps, le
# serveur est tué (kill -9) cinq fois et relancé chaque fois. À la fin :
# factures, règlements et entrées comptés, leurs numéros par série (trous et
# doubles), le stock que les entrées ont mis, les demi-documents cherchés dans
# les tables, « gfix -v -full » à travers le serveur. Les chiffres s'impriment ;
# le code de sortie est 1 quand l'un d'eux ne tient pas.
#   tools/postes-serveur-tue.sh [dossier de construction]
#   ZOV_POSTES=8 ZOV_PIECES=100 ZOV_LIGNES=10 ZOV_COUPURES=5 ZOV_ABSENCE=2 tools/postes-serveur-tue.sh
#   ZOV_COUPURES=1 ZOV_ABSENCE=720 ZOV_PAUSE=15 tools/postes-serveur-tue.sh   (une longue absence)
#   tools/postes-serveur-tue.sh --juger <dossier>   (le jugement de la validation seul, sur les
#       fichiers qu'un passage laisse dans son dossier de travail : moteur.txt, gfix.txt,
#       gfix.code, en-ligne.txt, en-ligne.code ; 0 quand elle tient, 1 sinon)
# ZOV_PIECES : tours par poste (une facture, un règlement, une entrée chacun) ; ZOV_ABSENCE : secondes entre la mort
# du serveur et sa relance ; ZOV_PAUSE : secondes d'attente d'un poste après un
# refus (qu'une longue absence n'épuise pas ses tentatives). Les coupures tombent à intervalles égaux de
# l'avancement (un sixième, deux sixièmes… des réponses attendues).
# En root (le serveur privé l'exige). Plusieurs minutes : hors de .ci/run.
set -uo pipefail

dire() { printf '%s\n' "$*"; }

# Ce que la validation relève après un serveur tué sans que rien soit atteint :
# une page orpheline (prise et pas encore attachée : de la place perdue, que
# « gfix -mend » rend) et, dans un index, une coupure de page interrompue : à un
# niveau supérieur, un nœud manquant ou le lien vers la page de gauche à
# reprendre, ou une page fille que son parent ne nomme pas encore (« orphan
# child page ») ; les feuilles sont entières, l'index se parcourt encore par
# ses pages voisines, et se refait en le désactivant puis le réactivant. Et une
# page de pointeurs qui dit encore « balayée » une page de données écrite
# depuis (le seul drapeau « swept », que la validation remet) : une indication
# pour le balayage, aucune donnée. Toute autre remarque (une page d'index
# corrompue, une page doublement prise, un nœud manquant au niveau des
# feuilles, une somme de contrôle, tout autre drapeau d'une page de
# pointeurs…), et toute erreur, est une faute.
admis='^Warning: (Page [0-9]+ is an orphan|Index [0-9]+ (misses node on page|has inconsistent left sibling pointer, page) [0-9]+ level [1-9][0-9]* .*|Index [0-9]+ has orphan child page at page [0-9]+( in table [A-Z0-9_$]+ \([0-9]+\))?|Pointer page [0-9]+ \{sequence [0-9]+\} bits \{0x04 swept\} are not consistent with data page [0-9]+ \{sequence [0-9]+\} state \{0x00 ?\}( in table .*)?)$'

# Le jugement des validations, sur les fichiers d'un dossier : le détail que
# le moteur a écrit pour cette base (moteur.txt), la sortie et le code de
# « gfix -v -full » (gfix.txt, gfix.code), le rapport et le code de la
# validation en ligne (en-ligne.txt, en-ligne.code). Dit ses comptes, ajoute
# ses fautes à echecs.
juger_validation() {
    local d=$1 validation gfix_sortie gfix_code rapport rapport_code
    validation=$(sed -E 's/[[:space:]]+$//' "$d/moteur.txt" 2>/dev/null)
    gfix_sortie=$(cat "$d/gfix.txt" 2>/dev/null)
    gfix_code=$(cat "$d/gfix.code" 2>/dev/null || echo 1)
    # Les lignes du rapport en ligne, leur heure et leurs blancs de tête et de fin ôtés.
    rapport=$(sed -E -e 's/^[0-9:.]*[[:space:]]*//' -e 's/[[:space:]]+$//' "$d/en-ligne.txt" 2>/dev/null)
    rapport_code=$(cat "$d/en-ligne.code" 2>/dev/null || echo 1)
    local orphelines_pages noeuds filles balayees autres_remarques tables_ok autres_en_ligne
    orphelines_pages=$(grep -cE '^Warning: Page [0-9]+ is an orphan$' <<<"$validation")
    noeuds=$(grep -cE '^Warning: Index [0-9]+ (misses node on page|has inconsistent left sibling pointer, page) [0-9]+ level [1-9]' <<<"$validation")
    filles=$(grep -cE '^Warning: Index [0-9]+ has orphan child page at page [0-9]+( in table [A-Z0-9_$]+ \([0-9]+\))?$' <<<"$validation")
    balayees=$(grep -cE '^Warning: Pointer page [0-9]+ .* bits \{0x04 swept\} are not consistent' <<<"$validation")
    autres_remarques=$(grep -E 'Error|Warning|[Cc]orrupt' <<<"$validation" | grep -cvE "$admis")
    dire "après la mort du serveur : $orphelines_pages pages orphelines, $noeuds remarques sur les niveaux supérieurs d'un index, $filles pages filles d'un index que leur parent ne nomme pas, $balayees pages de données encore dites balayées ; autres remarques : $autres_remarques"
    grep -E 'Error|Warning|[Cc]orrupt' <<<"$validation" | grep -vE "$admis" | sed 's/^/  non admise : /'
    ((gfix_code == 0)) || echecs+=("gfix a échoué")
    if [[ -n $gfix_sortie ]]; then
        ((autres_remarques == 0 && orphelines_pages + noeuds + filles + balayees > 0)) ||
            echecs+=("gfix relève autre chose que des pages orphelines ou des coupures de pages d'index")
    fi
    grep -qE 'Validation finished: [1-9][0-9]* errors' <<<"$validation" && echecs+=("la validation relève des erreurs")
    tables_ok=$(grep -c ') is ok' <<<"$rapport")
    autres_en_ligne=$(grep -iE 'warning|error|corrupt|orphan' <<<"$rapport" | grep -cvE "$admis")
    grep -iE 'warning|error|corrupt|orphan' <<<"$rapport" | grep -vE "$admis" | sed 's/^/  non admise en ligne : /'
    ((rapport_code == 0 && tables_ok > 0 && autres_en_ligne == 0)) || echecs+=("la validation en ligne relève des remarques")
}

if [[ ${1:-} == --juger ]]; then
    echecs=()
    juger_validation "${2:?dossier des validations}"
    if ((${#echecs[@]})); then
        dire "NE TIENT PAS : $(IFS=';'; echo "${echecs[*]}")"
        exit 1
    fi
    dire "tient"
    exit 0
fi

racine=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
construction=${1:-$racine/build}
postes=${ZOV_POSTES:-8}
pieces=${ZOV_PIECES:-100}
lignes=${ZOV_LIGNES:-10}
coupures=${ZOV_COUPURES:-5}
absence=${ZOV_ABSENCE:-2}
pause_refus=${ZOV_PAUSE:-0.5}
type_piece=FACCLI

serveur_fb=$racine/tools/serveur-firebird.sh
aide=$construction/tests/ZovRivura-poste-test
modele=$construction/Modele.FDB

erreur() { printf 'postes-serveur-tue : %s\n' "$*" >&2; }

if ((EUID != 0)); then
    erreur "à lancer en root (le serveur privé agit pour le compte firebird)."
    exit 2
fi
for f in "$aide" "$modele"; do
    [[ -e $f ]] || { erreur "absent : $f (construire ZovRivura-poste-test et modele)"; exit 2; }
done
for outil in isql-fb gfix; do
    command -v "$outil" >/dev/null || { erreur "outil absent : $outil"; exit 2; }
done

travail=$(mktemp -d /tmp/zov-postes-serveur-tue.XXXXXX)
dire "dossier de travail : $travail"

# Le serveur privé : ses variables (mot de passe compris) passent par la
# mémoire, jamais par un fichier.
variables=$("$serveur_fb" demarrer) || { erreur "le serveur privé n'a pas démarré."; exit 1; }
eval "$variables"
unset variables
pids_postes=()
pilotes=()
# shellcheck disable=SC2317 # appelée par le trap
finir() {
    local p
    for p in "${pids_postes[@]}"; do
        kill -9 "$p" 2>/dev/null
    done
    "$serveur_fb" arreter "$ZOV_FB_RACINE" >/dev/null 2>&1 || true
}
trap finir EXIT

base=$ZOV_FB_DOSSIER/MESURE.FDB
cible=$ZOV_FB_SERVEUR/$ZOV_FB_PORT:$base

# Une instruction (ou un script) à travers le serveur, sans en-têtes : une
# ligne par rangée, les blancs de bord ôtés.
sql() {
    ISC_USER=$ZOV_FB_UTILISATEUR ISC_PASSWORD=$ZOV_FB_MOT_DE_PASSE isql-fb -q -b -pag 0 "$cible" 2>&1 |
        sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' -e '/^$/d'
}
rangees() { printf 'SET HEADING OFF;\n%s;\n' "$1" | sql; }
valeur() { rangees "$1" | head -1; }

# Le dossier : la base modèle copiée sur le serveur, la société inscrite comme
# à la création d'un dossier, un client.
install -o firebird -g firebird -m 0660 -- "$modele" "$base"
sql <<'FIN' >"$travail/preparation.log"
SELECT RDB$SET_CONTEXT('USER_SESSION', 'ZOV_OUTIL', 'postes-serveur-tue') FROM RDB$DATABASE;
UPDATE SOCIETES SET CODE = 'MESURE', RAISON_SOCIALE = 'Garage de mesure';
INSERT INTO SOCIETES (CODE, RAISON_SOCIALE)
  SELECT 'MESURE', 'Garage de mesure' FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM SOCIETES);
INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DUPONT', 'CLIENT');
COMMIT;
FIN
client=$(valeur "SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPONT'")
if [[ ! $client =~ ^[0-9]+$ ]]; then
    erreur "le dossier n'a pas pu être préparé :"
    cat "$travail/preparation.log" "$client" >&2
    exit 1
fi
# L'article suivi en stock que les entrées mettent au dépôt principal, créé
# par le programme comme par sa fiche.
read -r statut article depot _ < <(printf 'preparer-stock %s\nquitter\n' "$base" | "$aide" 2>>"$travail/preparation.log")
if [[ $statut != OK || ! $article =~ ^[0-9]+$ || ! $depot =~ ^[0-9]+$ ]]; then
    erreur "l'article des entrées en stock n'a pas pu être créé : $statut $article $depot"
    exit 1
fi

# Un poste : le programme d'aide lit ses commandes sur une file nommée et
# répond sur une autre ; chaque réponse est notée, datée, dans son journal
# (« instant numéro réponse »).
poste() {
    local n=$1 d=$travail/poste$1 k reponse pause
    local -a r
    exec {ecrire}>"$d/entree" {lire}<"$d/sortie"
    # Sa connexion ouverte avant le départ commun.
    printf 'valider-pieces %s %s 0 0 %s\n' "$type_piece" "$client" "$base" >&"$ecrire"
    read -r -t 120 reponse <&"$lire" || { echo "$EPOCHREALTIME 0 MORT" >>"$d/journal"; return 1; }
    printf '%s\n' "$reponse" >"$d/ouverture"
    while [[ ! -e $travail/depart ]]; do sleep 0.05; done
    local -A commandes=(
        [journal]="valider-pieces $type_piece $client 1 $lignes $base"
        [journal-reglements]="valider-reglements $client 1 $base"
        [journal-entrees]="valider-entrees $article $depot 1 $base")
    local genre
    for ((k = 1; k <= pieces; ++k)); do
        # Chaque genre dans son journal, au même format.
        for genre in journal journal-reglements journal-entrees; do
            printf '%s\n' "${commandes[$genre]}" >&"$ecrire"
            if ! read -r -t 300 reponse <&"$lire"; then
                echo "$EPOCHREALTIME $k MORT" >>"$d/$genre"
                return 1
            fi
            echo "$EPOCHREALTIME $k $reponse" >>"$d/$genre"
            read -r -a r <<<"$reponse"
            pause=0
            [[ ${r[0]:-} == OK && ${r[1]:-} == 1 ]] || pause=$pause_refus
            [[ $pause == 0 ]] || sleep "$pause"
        done
    done
    printf 'quitter\n' >&"$ecrire"
    read -r -t 30 reponse <&"$lire" || true
}

for ((n = 1; n <= postes; ++n)); do
    d=$travail/poste$n
    mkdir -p "$d"
    mkfifo "$d/entree" "$d/sortie"
    : >"$d/journal"
    : >"$d/journal-reglements"
    : >"$d/journal-entrees"
    # Le poste voit le serveur privé par ZOV_FB_* ; le mot de passe par
    # l'environnement seulement.
    "$aide" <"$d/entree" >"$d/sortie" 2>"$d/erreurs" &
    pids_postes+=($!)
    poste "$n" &
    pilotes+=($!)
done

# Tous ouverts, puis le départ commun.
for ((n = 1; n <= postes; ++n)); do
    for ((i = 0; i < 600; ++i)); do
        [[ -s $travail/poste$n/ouverture ]] && break
        sleep 0.1
    done
    if [[ $(cat "$travail/poste$n/ouverture" 2>/dev/null) != "OK 0 0"* ]]; then
        erreur "le poste $n ne s'est pas ouvert : $(cat "$travail/poste$n/ouverture" "$travail/poste$n/erreurs" 2>/dev/null)"
        exit 1
    fi
done
debut=$EPOCHREALTIME
touch "$travail/depart"
dire "départ : $postes postes, $pieces tours chacun (une facture de $lignes lignes, un règlement, une entrée en stock), $coupures coupures (kill -9, relance ${absence} s après)"

reponses() { cat "$travail"/poste*/journal* | wc -l; }
attendues=$((postes * pieces * 3))

# Les coupures : kill -9 du processus du serveur (celui que note le script du
# serveur), puis la relance sur la même racine et le même port.
: >"$travail/coupures"
for ((c = 1; c <= coupures; ++c)); do
    seuil=$((attendues * c / (coupures + 1)))
    while (($(reponses) < seuil)); do
        # Tous les pilotes finis avant le seuil : plus personne n'avance.
        vivants=0
        for p in "${pilotes[@]}"; do kill -0 "$p" 2>/dev/null && vivants=1; done
        ((vivants)) || break 2
        sleep 0.05
    done
    read -r pid _ <"$ZOV_FB_RACINE/processus"
    avant=$(reponses)
    tue=$EPOCHREALTIME
    kill -9 "$pid"
    for ((i = 0; i < 250; ++i)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.02
    done
    sleep "$absence"
    "$serveur_fb" relancer "$ZOV_FB_RACINE" 2>>"$travail/serveur.log" || { erreur "le serveur n'a pas été relancé."; exit 1; }
    relance=$EPOCHREALTIME
    echo "$c $tue $relance $(reponses)" >>"$travail/coupures"
    LC_ALL=C printf 'coupure %d : serveur (pid %s) tué après %d réponses sur %d, relancé %.1f s plus tard\n' \
        "$c" "$pid" "$avant" "$attendues" "$(LC_ALL=C awk -v a="${tue/,/.}" -v b="${relance/,/.}" 'BEGIN { print b - a }')"
done

for p in "${pilotes[@]}"; do wait "$p"; done
fin=$EPOCHREALTIME
for p in "${pids_postes[@]}"; do wait "$p" 2>/dev/null; done
pids_postes=()

echo
LC_ALL=C awk -v a="${debut/,/.}" -v b="${fin/,/.}" 'BEGIN { printf "durée du passage : %.1f s\n", b - a }'
coupures_faites=$(wc -l <"$travail/coupures")

# Ce que les postes ont dit : validées, refusées (et pourquoi), sans réponse.
valides=0 refuses=0 morts=0 reglements_dits=0 entrees_dites=0
for ((n = 1; n <= postes; ++n)); do
    j=$travail/poste$n/journal
    v=$(awk '$3 == "OK" && $4 == 1' "$j" | wc -l)
    x=$(awk '$3 == "OK" && $5 == 1' "$j" | wc -l)
    vr=$(awk '$3 == "OK" && $4 == 1' "$j-reglements" | wc -l)
    xr=$(awk '$3 == "OK" && $5 == 1' "$j-reglements" | wc -l)
    ve=$(awk '$3 == "OK" && $4 == 1' "$j-entrees" | wc -l)
    xe=$(awk '$3 == "OK" && $5 == 1' "$j-entrees" | wc -l)
    m=$(cat "$j" "$j-reglements" "$j-entrees" | awk '$3 == "MORT"' | wc -l)
    printf 'poste %d : %d factures validées, %d refusées ; %d règlements, %d refusés ; %d entrées en stock, %d refusées%s\n' \
        "$n" "$v" "$x" "$vr" "$xr" "$ve" "$xe" "$( ((m)) && echo ", SANS RÉPONSE")"
    valides=$((valides + v)) refuses=$((refuses + x + xr + xe)) morts=$((morts + m))
    reglements_dits=$((reglements_dits + vr)) entrees_dites=$((entrees_dites + ve))
done
dire "total des postes : $valides factures, $reglements_dits règlements et $entrees_dites entrées enregistrés, $refuses refus sur $attendues tentés"
perdues=$(cat "$travail"/poste*/erreurs | grep -c '^réponse perdue')
retrouvees=$(cat "$travail"/poste*/erreurs | grep -c '^réponse perdue, enregistrée')
inconnues=$(cat "$travail"/poste*/erreurs | grep -c '^réponse perdue, issue inconnue')
dire "validations sans réponse : $perdues, cherchées par leur clé au retour du serveur : $retrouvees enregistrées, $((perdues - retrouvees - inconnues)) pas enregistrées, $inconnues inconnues"
dire "raisons des refus :"
cat "$travail"/poste*/journal* | awk '$3 == "OK" && $5 == 1 { $1 = $2 = $3 = $4 = $5 = $6 = ""; sub(/^ +/, ""); print }' |
    sort | uniq -c | sort -rn | sed 's/^/  /'

# Le retour de chaque poste après chaque relance : de la relance à sa
# première validation suivante.
dire "retour des postes après chaque relance (de la relance à leur première validation) :"
while read -r c tue relance _; do
    LC_ALL=C awk -v r="${relance/,/.}" -v c="$c" '
        { t = $1; sub(",", ".", t) }
        t + 0 > r + 0 && $3 == "OK" && !(FILENAME in vu) && !(FILENAME in premier) { premier[FILENAME] = ($4 == 1) }
        t + 0 > r + 0 && $3 == "OK" && $4 == 1 && !(FILENAME in vu) { vu[FILENAME] = t - r }
        END {
            n = 0; min = -1; max = 0; du_premier = 0
            for (p in vu) { n++; if (min < 0 || vu[p] < min) min = vu[p]; if (vu[p] > max) max = vu[p] }
            for (p in premier) du_premier += premier[p]
            if (n == 0) printf "  coupure %d : aucun poste n\047a validé après la relance\n", c
            else printf "  coupure %d : %d postes revenus, de %.2f à %.2f s ; %d au premier essai après la relance\n", c, n, min, max, du_premier
        }' "$travail"/poste*/journal
done <"$travail/coupures"

# Les tables, à travers le serveur.
echo
dire "les tables :"
factures=$(valeur "SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = '$type_piece' AND NUMERO IS NOT NULL")
brouillons=$(valeur "SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = '$type_piece' AND NUMERO IS NULL")
numeros=$(valeur "SELECT COUNT(DISTINCT NUMERO) FROM PIECES_VENTE WHERE TYPE_PIECE = '$type_piece' AND NUMERO IS NOT NULL")
dire "  factures numérotées : $factures ; numéros distincts : $numeros ; brouillons laissés : $brouillons"

# Par série : le compte, le plus petit et le plus grand numéro, les trous, les
# doubles, et la valeur du compteur de la série. Un genre : son compteur, son
# nom, la requête de ses numéros.
anomalies_series=0
series() {
    local code=$1 nom=$2 requete=$3 bilan
    rangees "$requete" >"$travail/numeros-$code"
    rangees "SELECT TRIM(PREFIXE) || ' ' || VALEUR FROM COMPTEURS_SERIES WHERE CODE = '$code'" >"$travail/series-$code"
    bilan=$(awk -v nom="$nom" '
        FNR == NR { compteur[$1] = $2; next }
        {
            i = match($0, /-[0-9]+$/)
            if (!i) { print "  numéro hors format : " $0; bad++; next }
            s = substr($0, 1, i - 1); v = substr($0, i + 1) + 0
            n[s]++; if (!(s in min) || v < min[s]) min[s] = v; if (v > max[s]) max[s] = v
            if (++vu[s, v] == 2) doubles[s]++
            present[s, v] = 1
        }
        END {
            for (s in n) {
                trous = 0
                for (v = 1; v <= max[s]; ++v) if (!((s, v) in present)) trous++
                printf "  série %s : %d %s, numéros %d à %d, %d trous, %d doubles, compteur à %s\n",
                    s, n[s], nom, min[s], max[s], trous, doubles[s] + 0, (s in compteur) ? compteur[s] : "absent"
                if (trous || doubles[s] || min[s] != 1 || compteur[s] != max[s] || n[s] != max[s]) bad++
            }
            exit bad ? 1 : 0
        }' "$travail/series-$code" "$travail/numeros-$code") || anomalies_series=1
    printf '%s\n' "$bilan"
}
series "$type_piece" factures "SELECT TRIM(NUMERO) FROM PIECES_VENTE WHERE TYPE_PIECE = '$type_piece' AND NUMERO IS NOT NULL"
series REGCLI règlements "SELECT TRIM(NUMERO) FROM REGLEMENTS_CLIENTS"
series ENTSTK entrées "SELECT TRIM(NUMERO) FROM PIECES_STOCK WHERE TYPE_PIECE = 'ENTSTK'"

# Les règlements et les entrées en stock : chacun une fois, dit par son poste ;
# chaque entrée a sa ligne, et le stock est ce qu'elles ont mis.
reglements=$(valeur "SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")
reglements_numeros=$(valeur "SELECT COUNT(DISTINCT NUMERO) FROM REGLEMENTS_CLIENTS")
entrees=$(valeur "SELECT COUNT(*) FROM PIECES_STOCK WHERE TYPE_PIECE = 'ENTSTK'")
entrees_numeros=$(valeur "SELECT COUNT(DISTINCT NUMERO) FROM PIECES_STOCK WHERE TYPE_PIECE = 'ENTSTK'")
entrees_sans_ligne=$(valeur "SELECT COUNT(*) FROM PIECES_STOCK P WHERE P.TYPE_PIECE = 'ENTSTK' AND
    (SELECT COUNT(*) FROM MOUVEMENTS_STOCK M WHERE M.TYPE_DOC_SOURCE = 'ENTSTK' AND M.ID_DOC_SOURCE = P.ID_PIECE) <> 1")
stock=$(valeur "SELECT CAST(COALESCE(SUM(STOCK_PHYSIQUE), 0) AS INTEGER) FROM STOCK WHERE ID_ARTICLE = $article AND ID_DEPOT = $depot")
dire "  règlements : $reglements ; numéros distincts : $reglements_numeros"
dire "  entrées en stock : $entrees ; numéros distincts : $entrees_numeros ; sans leur mouvement : $entrees_sans_ligne ; stock de l'article : $stock (5 par entrée : $((entrees * 5)))"

# Les demi-documents : une facture sans toutes ses lignes, des totaux d'en-tête
# qui ne sont pas la somme des lignes, des échéances qui ne font pas le net à
# payer (quand la facture en a), une ligne ou une échéance sans sa facture.
sans_lignes=$(valeur "SELECT COUNT(*) FROM PIECES_VENTE P WHERE P.TYPE_PIECE = '$type_piece' AND
    (SELECT COUNT(*) FROM PIECES_VENTE_LIGNES L WHERE L.ID_PIECE = P.ID_PIECE) <> $lignes")
totaux_faux=$(valeur "SELECT COUNT(*) FROM PIECES_VENTE P WHERE P.TYPE_PIECE = '$type_piece' AND
    (P.TOTAL_HT_NET IS DISTINCT FROM (SELECT SUM(L.MONTANT_HT) FROM PIECES_VENTE_LIGNES L WHERE L.ID_PIECE = P.ID_PIECE)
     OR P.TOTAL_TTC IS DISTINCT FROM (SELECT SUM(L.MONTANT_TTC) FROM PIECES_VENTE_LIGNES L WHERE L.ID_PIECE = P.ID_PIECE))")
echeances=$(valeur "SELECT COUNT(DISTINCT E.ID_PIECE) FROM PIECES_VENTE_ECHEANCES E JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE
    WHERE P.TYPE_PIECE = '$type_piece'")
echeances_fausses=$(valeur "SELECT COUNT(*) FROM PIECES_VENTE P WHERE P.TYPE_PIECE = '$type_piece' AND
    EXISTS (SELECT 1 FROM PIECES_VENTE_ECHEANCES E WHERE E.ID_PIECE = P.ID_PIECE) AND
    P.NET_A_PAYER IS DISTINCT FROM (SELECT SUM(E.MONTANT) FROM PIECES_VENTE_ECHEANCES E WHERE E.ID_PIECE = P.ID_PIECE)")
orphelines=$(valeur "SELECT (SELECT COUNT(*) FROM PIECES_VENTE_LIGNES L WHERE NOT EXISTS
    (SELECT 1 FROM PIECES_VENTE P WHERE P.ID_PIECE = L.ID_PIECE)) + (SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES E
    WHERE NOT EXISTS (SELECT 1 FROM PIECES_VENTE P WHERE P.ID_PIECE = E.ID_PIECE)) FROM RDB\$DATABASE")
totaux=$(valeur "SELECT COUNT(DISTINCT TOTAL_TTC) FROM PIECES_VENTE WHERE TYPE_PIECE = '$type_piece'")
dire "  factures sans leurs $lignes lignes : $sans_lignes ; totaux qui ne sont pas la somme des lignes : $totaux_faux"
dire "  factures avec échéances : $echeances sur $factures ; échéances qui ne font pas le net à payer : $echeances_fausses"
dire "  lignes ou échéances sans leur facture : $orphelines ; montants TTC distincts entre factures identiques : $totaux (un attendu)"

# La validation complète de la base, à travers le serveur, les postes partis :
# « gfix -v -full » ne dit que le nombre de ce qu'il relève ; le moteur en
# écrit le détail dans son journal (celui du système, que partagent tous les
# serveurs du poste, ou celui de la racine), d'où l'on reprend les blocs qui
# nomment cette base. Puis la validation en ligne du gestionnaire de services,
# qui rend son rapport table par table.
echo
declare -A marques
for j in /var/log/firebird/*.log "$ZOV_FB_RACINE/firebird.log"; do
    marques[$j]=$(stat -c %s "$j" 2>/dev/null || echo 0)
done
gfix_sortie=$(ISC_USER=$ZOV_FB_UTILISATEUR ISC_PASSWORD=$ZOV_FB_MOT_DE_PASSE gfix -v -full "$cible" 2>&1)
gfix_code=$?
printf '%s\n' "$gfix_sortie" >"$travail/gfix.txt"
echo "$gfix_code" >"$travail/gfix.code"
sleep 1
validation=$(for j in "${!marques[@]}"; do
    tail -c +"$((marques[$j] + 1))" "$j" 2>/dev/null
done | awk -v b="$base" '
    /^[^ \t]/ { garde = 0; next }
    index($0, "Database: " b) { garde = 1; next }
    garde && NF { sub(/^[ \t]+/, ""); print }')
printf '%s\n' "$validation" >"$travail/moteur.txt"
dire "gfix -v -full : code $gfix_code, sortie « ${gfix_sortie//$'\n'/ | } »"
if [[ -n $validation ]]; then
    printf '%s\n' "$validation" | sed 's/^/  journal du moteur : /'
else
    dire "  journal du moteur : rien sur cette base"
fi
rapport=$(ISC_USER=$ZOV_FB_UTILISATEUR ISC_PASSWORD=$ZOV_FB_MOT_DE_PASSE \
    fbsvcmgr "$ZOV_FB_SERVEUR/$ZOV_FB_PORT:service_mgr" action_validate dbname "$base" 2>&1)
rapport_code=$?
printf '%s\n' "$rapport" >"$travail/en-ligne.txt"
echo "$rapport_code" >"$travail/en-ligne.code"
tables_ok=$(grep -c ') is ok' <<<"$rapport")
tables_fautes=$(grep -ciE 'warning|error|corrupt|orphan' <<<"$rapport")
dire "validation en ligne : code $rapport_code, $tables_ok tables sans remarque, $tables_fautes remarques"
grep -iE 'warning|error|corrupt|orphan' <<<"$rapport" | sed 's/^[0-9:.]* */  validation en ligne : /'

# Le bilan.
echo
echecs=()
((coupures_faites == coupures)) || echecs+=("$coupures_faites coupures faites sur $coupures")
((morts == 0)) || echecs+=("$morts postes sans réponse")
((factures == numeros)) || echecs+=("$factures factures pour $numeros numéros")
((factures >= valides)) || echecs+=("$valides validations dites pour $factures factures en base")
# Une validation dont la réponse s'est perdue, le poste la cherche par sa clé au
# retour du serveur : aucune facture n'est enregistrée sans qu'il le dise.
((factures <= valides)) || echecs+=("$((factures - valides)) factures enregistrées sans que leur poste l'ait su")
((anomalies_series == 0)) || echecs+=("série avec trou, double ou compteur décalé")
((reglements == reglements_numeros)) || echecs+=("$reglements règlements pour $reglements_numeros numéros")
((reglements == reglements_dits)) || echecs+=("$reglements règlements en base pour $reglements_dits dits par les postes")
((entrees == entrees_numeros)) || echecs+=("$entrees entrées en stock pour $entrees_numeros numéros")
((entrees == entrees_dites)) || echecs+=("$entrees entrées en stock en base pour $entrees_dites dites par les postes")
((entrees_sans_ligne == 0)) || echecs+=("$entrees_sans_ligne entrées sans leur mouvement")
((stock == entrees * 5)) || echecs+=("stock de $stock pour $entrees entrées de 5")
((brouillons == 0)) || echecs+=("$brouillons brouillons laissés")
((sans_lignes == 0 && totaux_faux == 0 && echeances_fausses == 0 && orphelines == 0 && totaux == 1)) ||
    echecs+=("demi-documents")
((echeances == 0 || echeances == factures)) || echecs+=("échéances sur $echeances factures sur $factures")
juger_validation "$travail"
dire "bilan : $factures factures, $numeros numéros, $((factures - valides)) enregistrées sans que leur poste ait eu la réponse ; $reglements règlements, $entrees entrées en stock"
if ((${#echecs[@]})); then
    dire "NE TIENT PAS : $(IFS=';'; echo "${echecs[*]}")"
    exit 1
fi
dire "tient : pas de trou, pas de double, pas de demi-document, aucune erreur de gfix ni de la validation en ligne"
