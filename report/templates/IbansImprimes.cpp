/*
 * Collects the IBANs that a rendered document would print and refuses the document when one of
 * them is in no IBAN column of the open database. IbansImprimes rebuilds the lines of each page,
 * IbansDansTexte tries the positions of a line one by one, and IbanEn accepts or rejects the
 * candidate found there. ExigerIbansDuDossier then looks them up in the columns listed from the
 * schema, a list cached by connection, and stops at the first unknown one.
 */
#include "report/templates/IbansImprimes.h"

#include "core/CacheConnexion.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/TacheFond.h"
#include "data/reference/Identifiants.h"
#include "report/language/Valeur.h"

#include <QSet>

namespace zov::report {

namespace {

bool Blanc(QChar c) { return c == u' ' || c == u'\u00A0' || c == u'\u202F' || c == u'\u2009'; }
bool LettreAscii(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool ChiffreAscii(QChar c) { return c >= u'0' && c <= u'9'; }
bool Alphanumerique(QChar c) { return LettreAscii(c) || ChiffreAscii(c); }

// The IBAN that starts at i, compacted; empty when none does.
QString IbanEn(const QString& t, qsizetype i)
{
    // GB82 WEST 1234 5698 7654 32 read from i = 0: GB gives a length of 22, the loop skips five
    // single blanks and ends at k = 27 with 22 characters, which then go through the key check.
    const qsizetype n = t.size();
    if (i + 4 > n || !LettreAscii(t[i]) || !LettreAscii(t[i + 1]) || !ChiffreAscii(t[i + 2]) || !ChiffreAscii(t[i + 3]))
        return {};
    if (i > 0 && t[i - 1].isLetterOrNumber())
        return {};
    const int longueur = TxIdentifiants::LongueurIban(t.mid(i, 2).toUpper());
    if (longueur == 0)
        return {};
    QString iban;
    qsizetype k = i;
    while (k < n && iban.size() < longueur) {
        if (Alphanumerique(t[k])) {
            iban += t[k].toUpper();
            ++k;
        } else if (Blanc(t[k]) && k + 1 < n && Alphanumerique(t[k + 1]) && !iban.isEmpty()) {
            // A blank is dropped only when a letter or digit follows it, so two blanks in a row
            // end the attempt.
            ++k;
        } else {
            return {};
        }
    }
    // A letter or digit right after the last character means a longer word, which is refused
    // rather than cut; a blank or punctuation there is accepted.
    if (iban.size() != longueur || (k < n && t[k].isLetterOrNumber()))
        return {};
    return TxIdentifiants::IbanValide(iban) ? iban : QString();
}

// The dossier's columns that hold IBANs, by connection: read from the
// schema, so that a column added later counts without a word here.
struct TxColonnesIban {
    bool Lues = false;
    QVector<std::pair<QString, QString>> Colonnes; // table, column
};

TxCacheConnexion<TxColonnesIban>& Colonnes()
{
    static TxCacheConnexion<TxColonnesIban> cache;
    return cache;
}

QString Groupe(const QString& iban)
{
    QString r;
    for (qsizetype i = 0; i < iban.size(); i += 4)
        r += (i ? QStringLiteral(" ") : QString()) + iban.mid(i, 4);
    return r;
}

} // namespace

QStringList IbansDansTexte(const QString& texte)
{
    QStringList r;
    for (qsizetype i = 0; i + 4 <= texte.size(); ++i) {
        const QString iban = IbanEn(texte, i);
        if (!iban.isEmpty() && !r.contains(iban))
            r << iban;
    }
    return r;
}

QStringList IbansImprimes(const TxDocumentRendu& document)
{
    QStringList r;
    const auto ajouter = [&](const QString& texte) {
        for (const QString& i : IbansDansTexte(texte))
            if (!r.contains(i))
                r << i;
    };
    for (const auto& page : document.Pages) {
        QStringList lignes;
        for (const TxPrimitive& p : page->Primitives) {
            if (p.Sorte != spTexte)
                continue;
            // A continuation is joined without a blank, since a word may be split between pieces.
            // The first text of a page opens a line even when it is marked Suite.
            if (p.Suite && !lignes.isEmpty())
                lignes.last() += p.Texte;
            else
                lignes << p.Texte;
        }
        // The blank put between two lines is one that IbanEn skips, so an IBAN cut by a wrap is
        // found whole. Lines of different pages are not joined.
        for (qsizetype i = 0; i < lignes.size(); ++i) {
            ajouter(lignes[i]);
            if (i + 1 < lignes.size())
                ajouter(lignes[i] + u' ' + lignes[i + 1]);
        }
    }
    return r;
}

void ExigerIbansDuDossier(const TxDocumentRendu& document, const QString& libelle)
{
    TxConnexion& c = ConnexionCourante();
    if (!c.EstOuverte())
        return;
    const QStringList ibans = IbansImprimes(document);
    if (ibans.isEmpty())
        return;
    TxColonnesIban& colonnes = *Colonnes().De(c);
    const auto lecture = c.TransactionLecture();
    // The schema is read for the first document with an IBAN on this connection; a column added
    // afterwards is not seen while this entry lives.
    if (!colonnes.Lues) {
        TxRequete q(c, *lecture,
                    QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
                                   "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                                   "WHERE R.RDB$VIEW_BLR IS NULL AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
                                   "AND RF.RDB$FIELD_NAME CONTAINING 'IBAN' AND RF.RDB$RELATION_NAME NOT STARTING WITH 'X_' "
                                   "ORDER BY 1, 2"));
        for (bool l = q.Ouvrir(); l; l = q.Suivant())
            colonnes.Colonnes.push_back({q.Champ(0).Texte(), q.Champ(1).Texte()});
        colonnes.Lues = true;
    }
    QString inconnu;
    for (qsizetype i = 0; i < ibans.size() && inconnu.isEmpty(); ++i) {
        bool connu = false;
        for (const auto& [table, colonne] : std::as_const(colonnes.Colonnes)) {
            // Blanks and case are taken out of the stored value to meet the compacted form: « gb82
            // west » in a column compares as GB82WEST.
            TxRequete q(c, *lecture,
                        QStringLiteral("SELECT FIRST 1 1 FROM \"%1\" WHERE UPPER(REPLACE(\"%2\", ' ', '')) = ?").arg(table, colonne));
            q.Lier(0, ibans[i]);
            if (q.Ouvrir()) {
                connu = true;
                break;
            }
        }
        if (!connu)
            inconnu = ibans[i];
    }
    // Ends the read transaction before the refusal is raised, so both outcomes close it the same
    // way.
    lecture->Valider();
    if (!inconnu.isEmpty())
        throw ExModeleRefuse(TxPhrase::DuProgramme(Format(
            Traduire(QStringLiteral("L'édition « %s » imprimerait l'IBAN %s, qu'aucune fiche du dossier ne porte (ni la "
                                    "société, ni ses banques, ni les coordonnées bancaires d'un tiers) : elle est "
                                    "arrêtée. Les coordonnées bancaires s'impriment depuis le dossier ([IBAN], [BIC]) ; "
                                    "un administrateur corrige le paramétrage dans le concepteur.")),
            {libelle, Groupe(inconnu)})));
}

} // namespace zov::report
