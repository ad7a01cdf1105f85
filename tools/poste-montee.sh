# La montée de version d'un garage sur la machine neuve de tools/poste-neuf.sh
# (qui lit ce fichier avec --depuis ANCIEN.deb, la racine Debian 12 prête) :
# la version précédente installée par apt-get, un dossier de marie rempli par
# ses programmes, ce paquet-ci par-dessus (la 1.4 installait mal depuis son
# écran : un poste en 1.4 passe par apt), puis paul, le niveau, le refus du
# programme précédent ; ensuite l'écran « Mise à jour du logiciel » de ce
# paquet-ci récupère et installe la version suivante (ce paquet renuméroté,
# signé d'un certificat d'éditeur que root nomme) par le vrai pkexec : refusée
# par une règle de polkit que l'essai pose pour le groupe, puis sans règle,
# avec l'agent d'authentification que le paquet a recommandé (lxpolkit), que
# le programme ouvre lui-même sous le gestionnaire de fenêtres seul (icewm) :
# sa fenêtre fermée, un mot de passe faux, puis le bon ; une fois sans
# l'agent, où personne ne peut être interrogé. Les fenêtres se photographient
# chacune, et le journal de l'écran, lu par l'accessibilité (AT-SPI), donne
# au compte rendu les phrases de la fin ; enfin remove et purge. Aucun logind
# ne tourne dans la racine : l'essai pose ce que logind pose pour une session
# ouverte par l'écran de connexion (son groupe de contrôle session-….scope et
# /run/systemd/sessions/…), que polkit et l'agent lisent. Variables de poste-neuf.sh : neuve, travail, paquet,
# depuis, services ; fonctions etape, verifier, dedans, comme.

ancienne=$(dpkg-deb --field "$depuis" Version)
nouvelle=$(dpkg-deb --field "$paquet" Version)
config=/var/lib/Zov/ZovRivura/ZovRivura.ini
base=/var/lib/zovrivura/GARAGE/GARAGE.FDB
# Les lignes du dossier, comptées par isql (firebird3.0-utils, tiré dans la racine pour l'essai).
isql_racine() {
    dedans sh -c "FIREBIRD_LOCK=/root/isql-verrous isql-fb -q -user SYSDBA $base"
}
compter() {
    printf 'SET LIST ON;\n%s\n' "SELECT (SELECT COUNT(*) FROM TIERS) AS TIERS, (SELECT COUNT(*) FROM VEHICULES) AS VEHICULES, (SELECT COUNT(*) FROM ARTICLES) AS ARTICLES, (SELECT COUNT(*) FROM PIECES_VENTE) AS DOCUMENTS, (SELECT COUNT(*) FROM PIECES_VENTE_LIGNES) AS LIGNES, (SELECT COUNT(*) FROM REGLEMENTS_CLIENTS) AS REGLEMENTS FROM RDB\$DATABASE;" |
        isql_racine | awk 'NF == 2 { printf "%s=%s ", $1, $2 }'
}
# Le journal des événements ne fait que grandir : la mise à niveau y ajoute les siennes.
journal() {
    printf 'SET LIST ON;\nSELECT COUNT(*) AS N FROM JOURNAL_AUDIT;\n' | isql_racine | awk 'NF == 2 { print $2 }'
}
schema() {
    printf "SET LIST ON;\nSELECT VALEUR FROM PARAMETRES WHERE CLE = 'SCHEMA.%s';\n" "$1" | isql_racine | awk 'NF == 2 { print $2 }'
}

etape "La version précédente, par apt-get : $(basename -- "$depuis")"
cp -- "$depuis" "$paquet" "$neuve/tmp/"
dedans apt-get update -q >"$travail/apt.log" 2>&1
dedans apt-get install -y -q "/tmp/$(basename -- "$depuis")" >>"$travail/apt.log" 2>&1
verifier "apt-get install ./$(basename -- "$depuis") : $(dedans dpkg-query -W -f '${Version}' zovrivura)" \
    test "$(dedans dpkg-query -W -f '${Version}' zovrivura 2>/dev/null)" = "$ancienne"
((echecs == 0)) || { tail -30 "$travail/apt.log"; exit 1; }
printf 'ZovRivura --version : %s\n' "$(dedans ZovRivura --version 2>&1)"
dedans apt-get install -y -q --no-install-recommends firebird3.0-utils >>"$travail/apt.log" 2>&1
verifier "isql-fb dans la racine (pour compter les lignes)" test -x "$neuve/usr/bin/isql-fb"
for qui in marie paul; do
    dedans adduser --disabled-password --gecos '' --quiet "$qui" && dedans adduser --quiet "$qui" zovrivura
    verifier "$qui dans le groupe zovrivura" sh -c "chroot '$neuve' id -nG $qui | grep -qw zovrivura"
done
# Les programmes de la version précédente, gardés à part : un poste resté à cette version.
dedans sh -c "mkdir -p /opt/zovrivura-$ancienne/bin /opt/zovrivura-$ancienne/share &&
    cp /usr/bin/ZovRivura /usr/bin/zov-mettre-a-niveau /opt/zovrivura-$ancienne/bin/ &&
    { [ ! -x /usr/bin/zov-moteur-isole ] || cp /usr/bin/zov-moteur-isole /opt/zovrivura-$ancienne/bin/; } &&
    cp -a /usr/share/zovrivura /opt/zovrivura-$ancienne/share/"

etape "marie fait son dossier avec la $ancienne (masque $(sed -n 's/^UMASK[[:space:]]*//p' "$neuve/etc/login.defs"))"
exemple=$(comme marie 'QT_QPA_PLATFORM=offscreen ZovRivura exemple silencieux GARAGE' 2>&1)
# Le mot de passe de l'administrateur, pour l'écran des mises à jour ; jamais au compte rendu.
mot_de_passe=$(printf '%s\n' "$exemple" | sed -n 's/.*Entrez avec Administrateur \/ \([[:alnum:]]*\), ou .*/\1/p')
printf '%s\n' "$exemple" | grep -v 'passe' | tail -3
verifier "dossier GARAGE de marie" test -f "$neuve$base"
comme marie "sed -i 's|^Chemin=.*|Chemin=$base|' $config" 2>&1
comme marie "printf '[Poste]\nMeteo=0\n' >>$config" 2>&1
verifier "Chemin mis à la base GARAGE (marie)" grep -qx "Chemin=$base" "$neuve$config"
printf 'Droits que la %s donne :\n' "$ancienne"
dedans ls -la /var/lib/zovrivura/GARAGE | sed 's/^/  /'
# Ceux qu'une version plus ancienne donnait sous le masque 022, que ce paquet rend au groupe.
dedans chmod 2755 /var/lib/zovrivura/GARAGE
dedans chmod 0640 "$base" /var/lib/zovrivura/GARAGE/dossier.ini
printf 'Droits d'\''une version plus ancienne :\n'
dedans ls -la /var/lib/zovrivura/GARAGE | sed 's/^/  /'
avant=$(compter)
journal_avant=$(journal)
niveau_avant=$(schema NIVEAU)
printf 'Lignes : %s; journal des événements : %s\nSCHEMA.NIVEAU %s, SCHEMA.VERSION %s\n' "$avant" "$journal_avant" \
    "$niveau_avant" "$(schema VERSION)"
verifier "le dossier a des lignes" test -n "$avant"
refus=$(comme paul 'ZovRivura verifier-connexion' 2>&1)
printf 'paul, avant : %s\n' "$refus"

etape "La $nouvelle par-dessus, par apt-get"
dedans apt-get install -y "/tmp/$(basename -- "$paquet")" >"$travail/apt-montee.log" 2>&1
grep -E 'Unpacking|Setting up|Préparation|Dépaquetage|Paramétrage|zovrivura' "$travail/apt-montee.log" | sed 's/^/  /'
verifier "apt-get : « Unpacking zovrivura ($nouvelle) over ($ancienne) »" \
    grep -qF "Unpacking zovrivura ($nouvelle) over ($ancienne)" "$travail/apt-montee.log"
verifier "zovrivura $nouvelle installé" test "$(dedans dpkg-query -W -f '${db:Status-Abbrev}${Version}' zovrivura)" = "ii $nouvelle"
printf 'ZovRivura --version : %s\n' "$(dedans ZovRivura --version 2>&1)"
verifier "configuration commune gardée (Chemin, Meteo=0)" sh -c "grep -qx 'Chemin=$base' '$neuve$config' && grep -qx 'Meteo=0' '$neuve$config'"
dedans ls -la /var/lib/zovrivura/GARAGE | sed 's/^/  /'
hors=$(dedans find /var/lib/zovrivura/GARAGE \( -type f ! -perm -0660 \) -o \( -type d ! -perm -2070 \) -o ! -group zovrivura)
verifier "dossier de marie rendu au groupe par postinst${hors:+ : $hors}" test -z "$hors"
comme paul 'ZovRivura verifier-connexion' 2>&1
verifier "verifier-connexion (paul) sur l'ancien dossier de marie" comme paul 'ZovRivura verifier-connexion >/dev/null 2>&1'

etape "paul met le dossier à niveau"
comme paul 'zov-mettre-a-niveau GARAGE' 2>&1 | tail -4
apres=$(compter)
journal_apres=$(journal)
niveau_apres=$(schema NIVEAU)
version_apres=$(schema VERSION)
printf 'Lignes : %s; journal des événements : %s\nSCHEMA.NIVEAU %s, SCHEMA.VERSION %s\n' "$apres" "$journal_apres" \
    "$niveau_apres" "$version_apres"
verifier "chaque ligne gardée" test "$apres" = "$avant"
verifier "le journal des événements gardé ($journal_avant, puis $journal_apres)" test "${journal_apres:-0}" -ge "${journal_avant:-1}"
# Le niveau des étapes de ce paquet : au-dessus de celui de la précédente, ou le même s'il n'en ajoute aucune.
niveau_paquet=$(awk -F'|' '/^[[:space:]]*#/ { next } { g = $2; gsub(/[[:space:]]/, "", g); n = $1; sub(/^[[:space:]]*db\//, "", n); sub(/-.*/, "", n) }
    g != "" && n + 0 > m { m = n + 0 } END { print m + 0 }' "$neuve/usr/share/zovrivura/db/mise-a-niveau.txt")
verifier "SCHEMA.NIVEAU $niveau_apres, celui des étapes de la $nouvelle ($niveau_paquet), pas sous $niveau_avant" \
    test "${niveau_apres:-0}" = "${niveau_paquet:--1}" -a "${niveau_apres:-0}" -ge "${niveau_avant:-0}"
# Un aperçu (X.Y.Z~pre…) porte le programme de la version qu'il précède.
verifier "SCHEMA.VERSION $version_apres" test "$version_apres" = "${nouvelle%%~*}"

etape "Le programme de la $ancienne, resté sur un poste"
refus=$(comme marie "/opt/zovrivura-$ancienne/bin/zov-mettre-a-niveau GARAGE" 2>&1)
code=$?
printf '%s\n' "$refus"
if ((${niveau_apres:-0} > ${niveau_avant:-0})); then
    verifier "zov-mettre-a-niveau $ancienne refuse (code $code) avec sa phrase" \
        sh -c "test $code = 1 && printf '%s' \"\$1\" | grep -qF 'Ce dossier a été mis à niveau par Zov Rorade' &&
            printf '%s' \"\$1\" | grep -qF 'qui ne sait pas lire cette base. Installez la version à jour sur ce poste.'" sh "$refus"
else
    # Sans étape nouvelle, le dossier reste au niveau que la précédente lit.
    verifier "zov-mettre-a-niveau $ancienne ouvre encore le dossier de son niveau (code $code)" test "$code" = 0
fi
comme paul 'ZovRivura verifier-connexion' >/dev/null 2>&1
verifier "paul ouvre encore le dossier avec la $nouvelle" comme paul 'ZovRivura verifier-connexion >/dev/null 2>&1'

etape "L'écran « Mise à jour du logiciel » de la $nouvelle installe la suivante, par pkexec"
# La version suivante : ce paquet renuméroté, signé par un éditeur d'essai que
# les réglages de root nomment, annoncé par un fichier local à côté de lui.
suivante=$(printf '%s\n' "$nouvelle" | awk -F. '{ printf "%d.%d", $1, $2 + 1 }')
fichier_suivant=zovrivura_${suivante}_$(dpkg-deb --field "$paquet" Architecture).deb
mkdir -p "$travail/suivante"
dpkg-deb -R "$paquet" "$travail/suivante/arbre"
sed -i "s/^Version: .*/Version: $suivante/" "$travail/suivante/arbre/DEBIAN/control"
dpkg-deb --root-owner-group -Zxz -b "$travail/suivante/arbre" "$travail/suivante/$fichier_suivant" >/dev/null
openssl req -x509 -newkey rsa:2048 -nodes -days 3 -subj "/CN=Zov Ravovuvovori" -keyout "$travail/suivante/editeur.key" \
    -out "$travail/suivante/editeur.pem" 2>/dev/null
openssl cms -sign -binary -outform DER -in "$travail/suivante/$fichier_suivant" -signer "$travail/suivante/editeur.pem" \
    -inkey "$travail/suivante/editeur.key" -out "$travail/suivante/$fichier_suivant.sig"
verifier "paquet $fichier_suivant signé" test -s "$travail/suivante/$fichier_suivant.sig"
annonce=$neuve/etc/zovrivura/annonce
install -d -m 0755 "$annonce"
install -m 0644 "$travail/suivante/editeur.pem" "$neuve/etc/zovrivura/editeur.pem"
install -m 0644 "$travail/suivante/$fichier_suivant" "$travail/suivante/$fichier_suivant.sig" "$annonce/"
printf '{"version":"%s","fichier":"%s","octets":%s,"sha256":"%s","date":"%s"}\n' "$suivante" "$fichier_suivant" \
    "$(stat -c %s "$annonce/$fichier_suivant")" "$(sha256sum "$annonce/$fichier_suivant" | cut -d' ' -f1)" \
    "$(date +%d/%m/%Y)" >"$annonce/version.json"
printf '[MiseAJour]\nCertificatEditeur=/etc/zovrivura/editeur.pem\nAdresse=/etc/zovrivura/annonce/version.json\n' \
    >"$neuve/etc/zovrivura/zovrivura.ini"
chmod 0644 "$annonce/version.json" "$neuve/etc/zovrivura/zovrivura.ini"
dedans apt-get install -y -q --no-install-recommends xvfb xauth x11-apps netpbm xdotool icewm dbus polkitd \
    at-spi2-core python3-pyatspi >>"$travail/apt.log" 2>&1
verifier "pkexec $(dedans dpkg-query -W -f '${Version}' pkexec 2>/dev/null), polkitd et l'action du paquet dans la racine" \
    test -u "$neuve/usr/bin/pkexec" -a -f "$neuve/usr/share/polkit-1/actions/fr.zovrivura.installer-paquet.policy"
# L'agent que les recommandations du paquet ont tiré, et aucun autre.
agents=$(dedans dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' lxpolkit ukui-polkit mate-polkit policykit-1-gnome \
    lxqt-policykit polkit-kde-agent-1 2>/dev/null | awk '$1 == "ii" { print $2 }' | tr '\n' ' ')
verifier "agent d'authentification tiré par les recommandations : ${agents:-aucun}" test "$agents" = "lxpolkit "
# Une session comme l'écran de connexion l'ouvre : le groupe de contrôle de la
# session et son relevé, que logind écrirait, pour marie (administratrice du
# poste : le groupe sudo, son mot de passe).
mot_de_passe_session=$(openssl rand -hex 12)
printf 'marie:%s\n' "$mot_de_passe_session" | dedans chpasswd
dedans adduser --quiet marie sudo
uid_marie=$(chroot "$neuve" id -u marie)
if [[ $(stat -f -c %T /sys/fs/cgroup) == cgroup2fs ]]; then
    hierarchie=/sys/fs/cgroup
elif [[ -d /sys/fs/cgroup/unified && $(stat -f -c %T /sys/fs/cgroup/unified) == cgroup2fs ]]; then
    hierarchie=/sys/fs/cgroup/unified
else
    hierarchie=/sys/fs/cgroup/systemd
fi
session=$hierarchie/user.slice/user-$uid_marie.slice/session-zov$$.scope
# Les dossiers qui manquent, créés un à un et retirés à la fin, le plus profond d'abord.
for d in "$hierarchie/user.slice" "$hierarchie/user.slice/user-$uid_marie.slice" "$session"; do
    [[ -d $d ]] || { mkdir -- "$d" && sessions+=("$d"); }
done
mount --rbind /sys/fs/cgroup "$neuve/sys/fs/cgroup" && mount --make-rslave "$neuve/sys/fs/cgroup" && montes+=("$neuve/sys/fs/cgroup")
mkdir -p "$neuve/run/systemd/system" "$neuve/run/systemd/sessions"
printf 'UID=%s\nUSER=marie\nACTIVE=1\nSTATE=active\nREMOTE=0\nTYPE=x11\nCLASS=user\nSCOPE=session-zov%s.scope\nSEAT=seat0\n' \
    "$uid_marie" "$$" >"$neuve/run/systemd/sessions/zov$$"
verifier "session de marie comme logind la pose (${session#/sys/fs/cgroup/})" test -d "$session"
# Aucun service ne démarre dans la racine : le bus du système et polkitd, lancés ici, s'arrêtent à la fin.
dedans sh -c 'dbus-uuidgen --ensure && mkdir -p /run/dbus && rm -f /run/dbus/pid && dbus-daemon --system --fork'
services+=("$(cat "$neuve/run/dbus/pid" 2>/dev/null)")
dedans sh -c '/usr/lib/polkit-1/polkitd --no-debug </dev/null >/tmp/polkitd.log 2>&1 &'
sleep 2
# Le polkitd de la racine, et aucun autre de ce poste.
for pid in $(pgrep -x polkitd); do
    [[ $(readlink "/proc/$pid/root") == "$neuve" ]] && services+=("$pid")
done
verifier "bus du système et polkitd dans la racine" test -S "$neuve/run/dbus/system_bus_socket"
# La règle de l'essai : l'installation d'une mise à jour pour un membre du groupe, sans mot de passe (ou refusée).
regle() {
    printf '// Posée par tools/poste-montee.sh.\npolkit.addRule(function (action, subject) {\n    if (action.id == "fr.zovrivura.installer-paquet" && subject.isInGroup("zovrivura"))\n        return polkit.Result.%s;\n});\n' \
        "$1" >"$neuve/etc/polkit-1/rules.d/49-zovrivura-essai.rules"
    sleep 2
}
# Le texte d'une fenêtre du programme, lu par l'accessibilité (AT-SPI) : son
# journal, où l'écran note la phrase de chaque boîte de la fin.
cat >"$neuve/tmp/lire-fenetre.py" <<'FIN'
import sys
import pyatspi
for app in pyatspi.Registry.getDesktop(0):
    for fenetre in (app or []):
        if fenetre is None or not (fenetre.name or "").endswith(sys.argv[1]):
            continue
        pile = [fenetre]
        while pile:
            o = pile.pop()
            try:
                texte = o.queryText().getText(0, -1)
                if texte.strip():
                    print(texte)
            except Exception:
                pass
            pile.extend(c for c in o if c is not None)
FIN
cat >"$neuve/tmp/installer.sh" <<'FIN'
#!/bin/sh
# Sous Xvfb et icewm, comme marie, le bus de l'accessibilité ouvert : la
# connexion, l'écran « Mise à jour du logiciel » par la palette (Ctrl+K) ; avec
# « recuperer », d'abord « Récupérer la mise à jour », puis l'écran rouvert ;
# « Installer sur ce poste » et « Oui » ; avec « annuler », « faux » ou « juste »,
# la fenêtre de l'agent d'authentification, fermée, un mot de passe faux, ou
# celui de marie ; le titre de la boîte de la fin, le journal de l'écran lu par
# l'accessibilité pendant qu'elle est ouverte, les photographies, la fin du
# programme.
#   installer.sh DOSSIER [recuperer|annuler|faux|juste]
#   (DOSSIER/mdp : le mot de passe de l'administrateur du dossier ; DOSSIER/session : celui de marie)
d=$1
mkdir -p "$d/icewm"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
ICEWM_PRIVCFG=$d/icewm icewm >"$d/icewm.log" 2>&1 &
sleep 2
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
photo() { xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$d/$1.png"; }
# L'image de la racine montre noires les fenêtres du programme, aux coins
# transparents, même sous icewm : chacune se photographie aussi seule.
ecran_seul() {
    f=$(xdotool search --onlyvisible --name 'jour du logiciel$' | head -1)
    [ -n "$f" ] && xwd -id "$f" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$d/$1-seul.png"
}
attendre() { timeout "$1" xdotool search --sync --onlyvisible --name "$2" >/dev/null; }
faute() { photo faute; echo "$1" >"$d/faute.txt"; kill "$p"; exit 1; }
ecran() {
    xdotool key ctrl+k
    sleep 2
    xdotool type --delay 40 "Mise a jour du logiciel"
    sleep 2
    xdotool key Return
    attendre 30 'jour du logiciel$' && sleep 3
}
ZovRivura >"$d/programme.log" 2>&1 &
p=$!
attendre 60 '^Zov Rorade Connexion$' || faute "pas de fenêtre de connexion"
sleep 2
xdotool type --delay 40 Administrateur
xdotool key Tab
xdotool type --delay 40 "$(cat "$d/mdp")"
xdotool key Return
attendre 120 '^Zov Rorade$' || faute "pas de fenêtre principale"
sleep 8
ecran || faute "pas d'écran de mise à jour"
photo ecran-ouvert
ecran_seul ecran-ouvert
if [ "${2:-}" = recuperer ]; then
    # Depuis le tableau des postes, où l'écran ouvert met le curseur, dans
    # l'ordre de lecture : Détails, Vérifier, Récupérer (l'essai
    # Administration.MiseAJourAuClavier tient ce chemin).
    xdotool key Tab Tab Tab Return
    sleep 8
    photo ecran-recupere
    timeout 60 python3 /tmp/lire-fenetre.py 'jour du logiciel' >"$d/journal-recupere.txt" 2>&1
    xdotool key Escape
    sleep 2
    ecran || faute "l'écran ne se rouvre pas"
fi
# « Installer sur ce poste », prêt, précède « Actualiser la liste », qui précède le tableau.
xdotool key shift+Tab shift+Tab
sleep 1
photo ecran-pret
ecran_seul ecran-pret
xdotool key Return
attendre 30 '^Confirmation$' || faute "pas de question"
xdotool key Return
case ${2:-} in
annuler | faux | juste)
    # La fenêtre de l'agent que le programme a ouvert (lxpolkit).
    attendre 60 '^Authentication$' || faute "pas de fenêtre de l'agent d'authentification"
    sleep 2
    photo agent
    agent=$(xdotool search --onlyvisible --name '^Authentication$' | head -1)
    xwd -id "$agent" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$d/agent-seul.png"
    # Sa fenêtre s'ouvre sur celle de l'installation : la souris la prend, puis
    # le champ du mot de passe (sous l'identité, aux trois cinquièmes de sa hauteur).
    xdotool windowactivate --sync "$agent" 2>/dev/null
    eval "$(xdotool getwindowgeometry --shell "$agent")"
    xdotool mousemove --window "$agent" $((WIDTH * 3 / 5)) $((HEIGHT * 61 / 100)) click 1
    sleep 1
    case $2 in
    annuler) xdotool key Escape ;;
    faux)
        xdotool type --delay 40 "pas-$(cat "$d/session")"
        xdotool key Return
        attendre 30 '^Error$' && sleep 1 && photo agent-refus
        xdotool key Return
        # lxpolkit redemande après son refus : sa fenêtre se ferme alors.
        sleep 2
        if xdotool search --onlyvisible --name '^Authentication$' >/dev/null; then
            photo agent-redemande
            xdotool key Escape
        fi
        ;;
    juste)
        xdotool type --delay 40 "$(cat "$d/session")"
        xdotool key Return
        ;;
    esac
    ;;
esac
attendre 300 'jour (install|refus|non install)' || faute "pas de boîte de fin"
sleep 2
boite=$(xdotool search --onlyvisible --name 'jour (install|refus|non install)' | head -1)
xdotool getwindowname "$boite" >"$d/titre.txt"
photo ecran-issue
# Sans gestionnaire de fenêtres, l'image de la racine de Xvfb montre noire une
# boîte posée sur une autre fenêtre, qui est pourtant dessinée : elle se
# photographie aussi seule.
xwd -id "$boite" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$d/ecran-issue-boite.png"
# La boîte ouverte, le journal de l'écran a déjà noté sa phrase.
timeout 60 python3 /tmp/lire-fenetre.py 'jour du logiciel' >"$d/journal.txt" 2>"$d/journal.err"
xdotool key Return
# Installée, le programme se ferme de lui-même ; sinon il reste ouvert.
attente=5
[ "$(cat "$d/titre.txt")" = "Mise à jour installée" ] && attente=60
for i in $(seq 1 "$attente"); do
    kill -0 "$p" 2>/dev/null || break
    sleep 1
done
if kill -0 "$p" 2>/dev/null; then
    echo ouvert >"$d/fin.txt"
    kill "$p"
    wait "$p"
else
    wait "$p"
    echo "fini $?" >"$d/fin.txt"
fi
FIN
chmod 0755 "$neuve/tmp/installer.sh"
# installer_par_l_ecran <nom> [recuperer] : le passage, ses fichiers dans /tmp/<nom> de la racine.
installer_par_l_ecran() {
    rm -rf -- "${neuve:?}/tmp/$1"
    mkdir -p "$neuve/tmp/$1"
    printf '%s\n' "$mot_de_passe" >"$neuve/tmp/$1/mdp"
    printf '%s\n' "$mot_de_passe_session" >"$neuve/tmp/$1/session"
    dedans chown -R marie: "/tmp/$1"
    # Dans le groupe de contrôle de la session, comme un programme de la session de marie.
    dedans sh -c "echo \$\$ >'$session/cgroup.procs' && exec /usr/sbin/runuser -u marie -- /usr/bin/env -i PATH=/usr/bin:/bin \
        HOME=/home/marie LANG=C.UTF-8 XDG_SESSION_ID=zov$$ /bin/sh -c \"umask 022; setsid -w dbus-run-session -- xvfb-run -a \
        -s '-screen 0 1360x768x24' /bin/sh /tmp/installer.sh /tmp/$1 ${2:-} </dev/null\"" 2>&1 |
        grep -v -e XDG_RUNTIME_DIR -e 'fd limit' -e 'dbus-daemon\['
    # pkexec ne peut pas demander par le terminal : aucun ne tient la session (setsid).
    rm -f -- "$neuve/tmp/$1/mdp" "$neuve/tmp/$1/session"
    # L'agent que le programme a ouvert vit avec la session : il finit avec elle.
    for pid in $(cat "$session/cgroup.procs" 2>/dev/null); do
        kill "$pid" 2>/dev/null
    done
    for f in "$neuve/tmp/$1"/*.png; do
        [[ -f $f ]] && cp -- "$f" "$travail/$1-$(basename -- "$f")"
    done
    [[ ! -f $neuve/tmp/$1/faute.txt ]] || printf '  écran (%s) : %s\n' "$1" "$(cat "$neuve/tmp/$1/faute.txt")"
    grep -v XDG_RUNTIME_DIR "$neuve/tmp/$1/programme.log" 2>/dev/null | sed "s/^/  programme ($1) : /" | head -10
    titre=$(cat "$neuve/tmp/$1/titre.txt" 2>/dev/null)
    fin=$(cat "$neuve/tmp/$1/fin.txt" 2>/dev/null)
    # Les phrases de la fin, telles que le journal de l'écran les a notées (depuis « Installation de … »).
    phrases=$(sed -n '/Installation de zovrivura_/,$p' "$neuve/tmp/$1/journal.txt" 2>/dev/null | tr -d '\r')
    grep -E 'Récupération|Vérification' "$neuve/tmp/$1/journal-recupere.txt" 2>/dev/null | sed "s/^/  journal de l'écran ($1, récupération) : /"
    [[ -n $phrases ]] || sed 's/^/  accessibilité : /' "$neuve/tmp/$1/journal.err" 2>/dev/null | tail -3
    [[ -z $phrases ]] || printf '%s\n' "$phrases" | sed "s/^/  journal de l'écran ($1) : /"
}
# verifier_issue <passage> <description> <titre de la boîte> <fin du programme> <phrase du journal de l'écran>
verifier_issue() {
    verifier "$2 : la boîte « ${titre:-aucune} », le programme ${fin:-?}" test "$titre" = "$3" -a "$fin" = "$4"
    verifier "$2 : sa phrase au journal de l'écran" grep -qF "$5" "$neuve/tmp/$1/journal.txt"
}
verifier "mot de passe de l'administrateur de GARAGE relevé" test -n "$mot_de_passe"
regle NO
installer_par_l_ecran refusee recuperer
verifier "MiseAJour/ reçoit la $suivante, son empreinte et sa signature" \
    test -f "$neuve/var/lib/zovrivura/MiseAJour/$fichier_suivant" -a -f "$neuve/var/lib/zovrivura/MiseAJour/$fichier_suivant.sig" \
    -a -f "$neuve/var/lib/zovrivura/MiseAJour/$fichier_suivant.sha256"
verifier_issue refusee "polkit refuse" "Mise à jour refusée" ouvert \
    "Le poste refuse cette installation à votre compte, sans demander de mot de passe"
verifier "rien d'installé : zovrivura $(dedans dpkg-query -W -f '${Version}' zovrivura)" \
    test "$(dedans dpkg-query -W -f '${Version}' zovrivura 2>/dev/null)" = "$nouvelle"
# Sans règle, polkit demande le mot de passe d'un administrateur : dans la
# session, personne n'a lancé d'agent (icewm n'en lance aucun) ; le programme
# ouvre celui que le paquet a recommandé. Sa fenêtre fermée sans mot de passe,
# puis un mot de passe faux : rien d'installé, chacun dit par sa phrase.
rm -f -- "$neuve/etc/polkit-1/rules.d/49-zovrivura-essai.rules"
sleep 2
installer_par_l_ecran agent-annule annuler
# lxpolkit répond la fenêtre fermée comme un mot de passe refusé (pkexec : 127, « Not authorized »).
verifier_issue agent-annule "fenêtre de l'agent fermée" "Mise à jour refusée" ouvert \
    "Le mot de passe n'a pas été accepté, ou la fenêtre qui le demande a été fermée sans lui"
verifier "la fenêtre de l'agent lxpolkit, photographiée" test -s "$travail/agent-annule-agent-seul.png"
installer_par_l_ecran agent-faux faux
verifier_issue agent-faux "mot de passe faux" "Mise à jour refusée" ouvert \
    "Le mot de passe n'a pas été accepté, ou la fenêtre qui le demande a été fermée sans lui"
verifier "rien d'installé : zovrivura $(dedans dpkg-query -W -f '${Version}' zovrivura)" \
    test "$(dedans dpkg-query -W -f '${Version}' zovrivura 2>/dev/null)" = "$nouvelle"
# Sans l'agent, ni terminal pour celui de pkexec (setsid), personne ne peut
# être interrogé : l'écran le dit et nomme la commande d'un administrateur.
dedans apt-get remove -y -q lxpolkit >>"$travail/apt.log" 2>&1
installer_par_l_ecran sans-agent
verifier_issue sans-agent "sans agent" "Mise à jour non installée" ouvert \
    "Personne n'a pu être interrogé : cette session n'a pas d'agent d'authentification"
verifier "sans agent : la phrase nomme l'agent à installer et la commande de l'administrateur" \
    sh -c "grep -qF \"« apt-get install lxpolkit »\" '$neuve/tmp/sans-agent/journal.txt' &&
        grep -qF \"« apt-get install /var/lib/zovrivura/MiseAJour/$fichier_suivant »\" '$neuve/tmp/sans-agent/journal.txt'"
verifier "sans agent : rien d'installé (zovrivura $(dedans dpkg-query -W -f '${Version}' zovrivura))" \
    test "$(dedans dpkg-query -W -f '${Version}' zovrivura 2>/dev/null)" = "$nouvelle"
dedans apt-get install -y -q lxpolkit >>"$travail/apt.log" 2>&1
# Le mot de passe de marie dans la fenêtre de l'agent : installée.
installer_par_l_ecran installee juste
verifier_issue installee "mot de passe donné à l'agent" "Mise à jour installée" "fini 0" \
    "La version $suivante est installée sur ce poste : relancez le programme."
verifier "zovrivura $suivante installé par l'écran : $(dedans dpkg-query -W -f '${db:Status-Abbrev}${Version}' zovrivura)" \
    test "$(dedans dpkg-query -W -f '${db:Status-Abbrev}${Version}' zovrivura 2>/dev/null)" = "ii $suivante"
printf 'ZovRivura --version : %s (le paquet renuméroté porte le programme de la %s)\n' "$(dedans ZovRivura --version 2>&1)" "$nouvelle"
restes=$(dedans find /tmp -maxdepth 1 \( -name 'zov-installateur-*' -o -name 'zov-paquet-*' \) -printf '%f ')
verifier "rien ne reste dans /tmp de la racine${restes:+ : $restes}" test -z "$restes"
rm -f -- "$neuve/etc/polkit-1/rules.d/49-zovrivura-essai.rules"
for pid in "${services[@]}"; do
    [[ -n $pid ]] && kill "$pid" 2>/dev/null
done
services=()

etape "apt-get remove, puis apt-get purge"
dedans apt-get remove -y zovrivura >"$travail/apt-retrait.log" 2>&1
verifier "après remove : $(dedans dpkg-query -W -f '${db:Status-Abbrev}' zovrivura 2>&1)" \
    test "$(dedans dpkg-query -W -f '${db:Status-Abbrev}' zovrivura 2>/dev/null)" = "rc "
verifier "remove garde la configuration et le dossier" test -f "$neuve$config" -a -f "$neuve$base"
dedans apt-get purge -y zovrivura >"$travail/apt-purge.log" 2>&1
code=$?
grep -iE 'purg|zovrivura|Unable' "$travail/apt-purge.log" | sed 's/^/  /'
verifier "apt-get purge zovrivura (code $code)" test "$code" = 0
verifier "la purge efface la configuration commune" test ! -e "$neuve$config"
verifier "la purge efface ce que les programmes ont écrit près d'elle, puis son dossier$(dedans sh -c 'ls -A /var/lib/Zov/ZovRivura 2>/dev/null' | tr '\n' ' ' | sed 's/^./ : &/')" \
    test ! -e "$neuve/var/lib/Zov/ZovRivura"
verifier "la purge garde le dossier du garage" test -f "$neuve$base"

if ((echecs == 0)); then
    printf '\nMontée de version %s → %s : tout a réussi.\n' "$ancienne" "$nouvelle"
else
    printf '\nMontée de version %s → %s : %d %s.\n' "$ancienne" "$nouvelle" "$echecs" "$( ((echecs > 1)) && echo échecs || echo échec)"
fi
((echecs == 0))
