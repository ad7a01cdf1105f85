# La montée de version d'un garage sur la machine neuve de tools/poste-neuf.sh
# (qui lit ce fichier avec --depuis ANCIEN.deb, la racine Debian 12 prête) :
# la version précédente installée par apt-get, un dossier de marie rempli par
# ses programmes, ce paquet-ci par-dessus, puis paul, le niveau, le refus du
# programme précédent, remove et purge. Variables de poste-neuf.sh : neuve,
# travail, paquet, depuis ; fonctions etape, verifier, dedans, comme.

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
    cp -a /usr/share/zovrivura /opt/zovrivura-$ancienne/share/"

etape "marie fait son dossier avec la $ancienne (masque $(sed -n 's/^UMASK[[:space:]]*//p' "$neuve/etc/login.defs"))"
comme marie 'QT_QPA_PLATFORM=offscreen ZovRivura exemple silencieux GARAGE' 2>&1 | grep -v 'passe' | tail -3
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
verifier "SCHEMA.NIVEAU $niveau_apres au-dessus de $niveau_avant" test "${niveau_apres:-0}" -gt "${niveau_avant:-0}"
verifier "SCHEMA.VERSION $version_apres" test "$version_apres" = "$nouvelle"

etape "Le programme de la $ancienne, resté sur un poste"
refus=$(comme marie "/opt/zovrivura-$ancienne/bin/zov-mettre-a-niveau GARAGE" 2>&1)
code=$?
printf '%s\n' "$refus"
verifier "zov-mettre-a-niveau $ancienne refuse (code $code) avec sa phrase" \
    sh -c "test $code = 1 && printf '%s' \"\$1\" | grep -qF 'Ce dossier a été mis à niveau par Zov Rorade' &&
        printf '%s' \"\$1\" | grep -qF 'qui ne sait pas lire cette base. Installez la version à jour sur ce poste.'" sh "$refus"
comme paul 'ZovRivura verifier-connexion' >/dev/null 2>&1
verifier "paul ouvre encore le dossier avec la $nouvelle" comme paul 'ZovRivura verifier-connexion >/dev/null 2>&1'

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
verifier "la purge garde le dossier du garage" test -f "$neuve$base"

if ((echecs == 0)); then
    printf '\nMontée de version %s → %s : tout a réussi.\n' "$ancienne" "$nouvelle"
else
    printf '\nMontée de version %s → %s : %d %s.\n' "$ancienne" "$nouvelle" "$echecs" "$( ((echecs > 1)) && echo échecs || echo échec)"
fi
((echecs == 0))
