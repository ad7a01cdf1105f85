/*
 * Turns label templates into the text of accounting entries and loads, checks and saves those
 * templates. ChampsCites and RemplirModele read the bracketed names, and ChampDeNom looks them up
 * in the table Champs, which ties a name to a member of TxValeursLibelle. A line's label is the
 * start template of its entry kind followed by the addition for its group and line kind.
 * LireLibelles lays stored templates over the defaults, and EcrireLibelles does the reverse,
 * storing an empty value for a start that equals its default.
 */
#include "data/reference/LibellesEcritures.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/reference/Comptabilite.h"

#include <array>
#include <iterator>

namespace zov {

namespace {

// Valeur is a pointer to member, so RemplirModele can fetch any field with v.*Valeur and needs no
// branch per field.
struct ChampDeModele {
    const char* Nom; // UTF-8, never translated
    QString TxValeursLibelle::* Valeur;
    const char* Aide; // UTF-8
};

// The row order is the order in which ChampsLibelle lists the fields. Names must stay distinct
// once normalized, because ChampDeNom stops at the first match.
const ChampDeModele Champs[] = {
    {"Numéro", &TxValeursLibelle::Numero, "le numéro du document, du règlement ou de la remise"},
    {"Date", &TxValeursLibelle::DateEcriture, "la date de l'écriture"},
    {"Code tiers", &TxValeursLibelle::CodeTiers, "le code du client ou du fournisseur"},
    {"Nom tiers", &TxValeursLibelle::NomTiers, "son nom, lu sur sa fiche au moment du transfert"},
    {"Référence", &TxValeursLibelle::Reference,
     "la référence du client ou du fournisseur sur le document ; le numéro du chèque d'un règlement"},
    {"Facture", &TxValeursLibelle::Facture, "la facture que paie un règlement, s'il n'en paie qu'une"},
    {"Moyen", &TxValeursLibelle::Moyen, "le moyen de paiement : CHQ, VIR, PRLV, CB, ESP"},
    {"Chèques", &TxValeursLibelle::NbCheques, "le nombre de chèques d'une remise"},
    {"Taux", &TxValeursLibelle::Taux, "le taux de TVA de la ligne, sans le signe %"},
    {"Compte", &TxValeursLibelle::Compte, "le compte de la ligne"},
    {"Libellé du compte", &TxValeursLibelle::LibelleCompte, "le libellé de ce compte"},
    {"Journal", &TxValeursLibelle::Journal, "le code du journal"},
};

// Lower-cased, accents dropped, blanks removed: [Nom tiers], [NomTiers]
// and [NOM TIERS] name one field.
QString NormaliserChamp(const QString& nom)
{
    // The two strings go in parallel: the letter at index p of Lettres replaces the accent at
    // index p of Accents. Add to both at the same place, or the later letters shift and an index
    // may fall outside.
    static const QString Accents = QStringLiteral("àâäáãåçèéêëìíîïñòóôöõùúûüýÿ");
    static const QString Lettres = QStringLiteral("aaaaaaceeeeiiiinooooouuuuyy");
    QString r;
    for (QChar c : nom.toLower()) {
        if (c.isSpace())
            continue;
        const qsizetype p = Accents.indexOf(c);
        r += p >= 0 ? Lettres[p] : c;
    }
    return r;
}

// The fields' names normalized once: a transfer fills a template for
// every line it writes.
const std::array<QString, std::size(Champs)>& NomsNormalises()
{
    // Index i here is index i in Champs; ChampDeNom uses that to go from a name back to its row.
    static const std::array<QString, std::size(Champs)> noms = [] {
        std::array<QString, std::size(Champs)> r;
        for (size_t i = 0; i < std::size(Champs); ++i)
            r[i] = NormaliserChamp(QString::fromUtf8(Champs[i].Nom));
        return r;
    }();
    return noms;
}

// The pointer leads into the static table, so the caller does not own it. An unknown name gives
// nullptr.
const ChampDeModele* ChampDeNom(const QString& nom)
{
    const QString n = NormaliserChamp(nom);
    const auto& noms = NomsNormalises();
    for (size_t i = 0; i < noms.size(); ++i)
        if (noms[i] == n)
            return &Champs[i];
    return nullptr;
}

bool MemeChamp(const QString& a, const QString& b) { return NormaliserChamp(a) == NormaliserChamp(b); }

// The three name tables are indexed by enum value and must follow the order of their enum. The
// names are part of the parameter keys, so changing one would leave templates stored under the old
// key unread.
const char* const NomsSortes[NbSortesEcriture] = {"FACTURE",     "AVOIR",      "ACOMPTE", "FACTURE_FOU", "AVOIR_FOU",
                                                  "ACOMPTE_FOU", "REG_CLIENT", "REMISE",  "REG_FOU"};
const char* const NomsGroupes[NbGroupesEcritures] = {"VENTES", "ACHATS", "TRESORERIE"};
const char* const NomsLignes[NbSortesLigne] = {"TIERS", "TVA", "PRODUIT", "FRAIS", "ACOMPTE", "BANQUE", "ECART"};

} // namespace

QString NomSorteEcriture(TxSorteEcriture sorte) { return QString::fromLatin1(NomsSortes[sorte]); }

QString NomGroupeEcritures(TxGroupeEcritures groupe) { return QString::fromLatin1(NomsGroupes[groupe]); }

QString NomSorteLigne(TxSorteLigne ligne) { return QString::fromLatin1(NomsLignes[ligne]); }

// A name runs up to the first closing bracket; a bracket that is never closed is passed over as
// plain text. The names come back as typed, neither normalized nor checked against the known
// fields.
QStringList ChampsCites(const QString& modele)
{
    QStringList noms;
    qsizetype i = 0;
    while (i < modele.size()) {
        if (modele[i] == u'[') {
            const qsizetype j = modele.indexOf(u']', i + 1);
            if (j >= 0) {
                noms << modele.mid(i + 1, j - i - 1);
                i = j + 1;
                continue;
            }
        }
        ++i;
    }
    return noms;
}

QString RemplirModele(const QString& modele, const TxValeursLibelle& v)
{
    QString r;
    qsizetype i = 0;
    while (i < modele.size()) {
        const QChar c = modele[i];
        if (c == u'[') {
            const qsizetype j = modele.indexOf(u']', i + 1);
            if (j >= 0) {
                if (const ChampDeModele* champ = ChampDeNom(modele.mid(i + 1, j - i - 1))) {
                    // The value goes straight to the result and is not scanned again, so brackets
                    // inside a customer's name remain text.
                    r += v.*champ->Valeur;
                    i = j + 1;
                    continue;
                }
            }
        }
        // After an unknown name only the opening bracket is copied, and the scan goes on right
        // behind it: "[x [Date]" keeps "[x " and still fills [Date].
        r += c;
        ++i;
    }
    // Done after the fields are filled, so that tabs and line breaks coming from the values are
    // covered too, and before blanks are merged, so that "\r\n" ends up as one blank.
    for (QChar& c : r)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    // Empty fields leave gaps: "[Numéro] [Référence] [Moyen]" with 12, nothing and VIR gives "12
    // VIR", which becomes "12 VIR".
    QString s;
    for (QChar c : r)
        if (!(c == u' ' && s.endsWith(u' ')))
            s += c;
    return Rogner(s);
}

// --- Record

QString TxLibellesEcritures::Debut(TxSorteEcriture sorte, const TxValeursLibelle& v) const
{
    return RemplirModele(Debuts[sorte], v);
}

QString TxLibellesEcritures::Ligne(TxSorteEcriture sorte, TxSorteLigne ligne, const TxValeursLibelle& v) const
{
    // Both parts are already trimmed, so the outer Rogner matters when one of them is empty and
    // the joining blank would be left at an end.
    return Rogner(Debut(sorte, v) + u' ' + RemplirModele(Ajouts[TxComptabilite::GroupeDe(sorte)][ligne], v));
}

// Takes the field name without brackets, in any case and with or without accents, since both sides
// are normalized before they are compared.
bool TxLibellesEcritures::Cite(TxGroupeEcritures groupe, TxSorteLigne ligne, const QString& champ) const
{
    for (const QString& n : ChampsCites(Ajouts[groupe][ligne]))
        if (MemeChamp(n, champ))
            return true;
    for (TxSorteEcriture s : TxComptabilite::SortesDuGroupe(groupe))
        for (const QString& n : ChampsCites(Debuts[s]))
            if (MemeChamp(n, champ))
                return true;
    return false;
}

// --- Operations of TxComptabilite

TxGroupeEcritures TxComptabilite::GroupeDe(TxSorteEcriture sorte) { return TxGroupeEcritures(int(sorte) / 3); }

// The inverse of GroupeDe. Both rely on the enum listing three kinds per group in a row: leRemise
// is 7, 7 / 3 = 2 is lgTresorerie, and that group gives back 6, 7 and 8. A new or moved kind
// breaks this arithmetic.
QVector<TxSorteEcriture> TxComptabilite::SortesDuGroupe(TxGroupeEcritures groupe)
{
    const int premier = int(groupe) * 3;
    return {TxSorteEcriture(premier), TxSorteEcriture(premier + 1), TxSorteEcriture(premier + 2)};
}

// Decides which cells of Ajouts are read, checked and saved; a line kind added to a group has to
// be listed here to be kept.
QVector<TxSorteLigne> TxComptabilite::LignesDuGroupe(TxGroupeEcritures groupe)
{
    if (groupe == lgTresorerie)
        return {llTiers, llBanque, llEcart};
    return {llTiers, llTva, llProduit, llFrais, llAcompte};
}

QVector<TxChampLibelle> TxComptabilite::ChampsLibelle()
{
    QVector<TxChampLibelle> r;
    // Only the help text is translated; the name must stay as it is in Champs, because templates
    // refer to it.
    for (const ChampDeModele& c : Champs)
        r.push_back({u'[' + QString::fromUtf8(c.Nom) + u']', Traduire(QString::fromUtf8(c.Aide))});
    return r;
}

QStringList TxComptabilite::ChampsInconnus(const QString& modele)
{
    QStringList r;
    for (const QString& n : ChampsCites(modele))
        if (!ChampDeNom(n))
            r << u'[' + n + u']';
    return r;
}

// Gives for instance "COMPTA.LIBELLE.FACTURE"; CleAjout gives "COMPTA.AJOUT.VENTES.TVA".
QString TxComptabilite::CleLibelle(TxSorteEcriture sorte) { return QStringLiteral("COMPTA.LIBELLE.") + NomSorteEcriture(sorte); }

QString TxComptabilite::CleAjout(TxGroupeEcritures groupe, TxSorteLigne ligne)
{
    return QStringLiteral("COMPTA.AJOUT.") + NomGroupeEcritures(groupe) + u'.' + NomSorteLigne(ligne);
}

TxLibellesEcritures TxComptabilite::LibellesParDefaut()
{
    TxLibellesEcritures l;
    const QString piece = QStringLiteral("[Numéro] [Nom tiers]");
    for (TxSorteEcriture s : {leFacture, leAvoir, leAcompte, leFactureFou, leAvoirFou, leAcompteFou})
        l.Debuts[s] = piece;
    l.Debuts[leReglementClient] = QStringLiteral("[Numéro] [Moyen] [Référence] [Nom tiers]");
    l.Debuts[leReglementFou] = l.Debuts[leReglementClient];
    // The field names are passed as arguments, which keeps them out of the text to translate. In
    // French the result is "Remise [Numéro], [Chèques] chèque(s)".
    l.Debuts[leRemise] = Format(Traduire("Remise %s, %s chèque(s)"), {QStringLiteral("[Numéro]"), QStringLiteral("[Chèques]")});
    return l;
}

TxLibellesEcritures TxComptabilite::LireLibelles()
{
    TxLibellesEcritures l = LibellesParDefaut();
    for (int s = 0; s < NbSortesEcriture; ++s) {
        const QString v = LireValeurLongue(CleLibelle(TxSorteEcriture(s)));
        // An empty stored value means the default, so a start saved as empty comes back as the
        // default wording. Additions are empty by default and are taken as read.
        if (!v.isEmpty())
            l.Debuts[s] = v;
    }
    for (int g = 0; g < NbGroupesEcritures; ++g)
        for (TxSorteLigne ligne : LignesDuGroupe(TxGroupeEcritures(g)))
            l.Ajouts[g][ligne] = LireValeurLongue(CleAjout(TxGroupeEcritures(g), ligne));
    return l;
}

void TxComptabilite::EcrireLibelles(const TxLibellesEcritures& libelles)
{
    // Trimming works on a copy, and every check runs before the first write, so a text that is too
    // long throws with nothing saved.
    TxLibellesEcritures l = libelles;
    auto verifier = [](QString& t) {
        t = Rogner(t);
        // The limit applies to the template with its bracketed names, not to the label it yields,
        // which may be longer or shorter.
        if (t.size() > LongueurLibelleMax)
            throw EZov(Format(Traduire("Un libellé tient en %d caractères au plus."), {LongueurLibelleMax}));
    };
    for (QString& d : l.Debuts)
        verifier(d);
    for (int g = 0; g < NbGroupesEcritures; ++g)
        for (TxSorteLigne ligne : LignesDuGroupe(TxGroupeEcritures(g)))
            verifier(l.Ajouts[g][ligne]);

    // Built in the current interface language, so the comparison below recognizes the default as
    // the user sees it now.
    const TxLibellesEcritures defauts = LibellesParDefaut();
    Connexion().DansTransaction([&] {
        for (int s = 0; s < NbSortesEcriture; ++s) {
            const QString& v = l.Debuts[s];
            // A template equal to its default is not kept: the default
            // follows the interface language.
            EcrireValeurLongue(CleLibelle(TxSorteEcriture(s)), v == defauts.Debuts[s] ? QString() : v);
        }
        for (int g = 0; g < NbGroupesEcritures; ++g)
            for (TxSorteLigne ligne : LignesDuGroupe(TxGroupeEcritures(g)))
                EcrireValeurLongue(CleAjout(TxGroupeEcritures(g), ligne), l.Ajouts[g][ligne]);
    });
}

} // namespace zov
