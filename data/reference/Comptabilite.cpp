/*
 * Derives the ledger accounts of customers and suppliers from their codes and keeps the accounting
 * options that steer it. Lire builds one options record from the stored keys over the defaults,
 * and Ecrire checks a copy of such a record before storing it. Account proposals take that record
 * as a parameter and pass through NettoyerCode, then either use the cleaned code alone (auxiliary
 * mode) or join it to a root at a fixed length. The length rules sit on top: an imposed length of
 * 0 means no rule, shorter accounts are padded with zeros and longer ones are refused rather than
 * cut. The only state is in the stored preferences, so a change of options affects the next call
 * that reads them.
 */
#include "data/reference/Comptabilite.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "data/reference/ComptesOptions.h"

#include <algorithm>

namespace zov {

namespace {

QString Pref(const char* cle, const QString& defaut) { return TxPreferences::Lire(QString::fromLatin1(cle), defaut); }

void EcrirePref(const char* cle, const QString& valeur) { TxPreferences::Ecrire(QString::fromLatin1(cle), valeur); }

// Ignores case but does not trim: a value with surrounding spaces does not match unless the caller
// trimmed it.
bool Vaut(const QString& valeur, const char* code) { return valeur.compare(QLatin1String(code), Qt::CaseInsensitive) == 0; }

// A stored length: 11 when it is no number, kept within 6 to 20.
int32_t LongueurLue(const QString& texte)
{
    bool ok = false;
    int v = texte.trimmed().toInt(&ok);
    if (!ok)
        v = 11;
    // Clamping keeps a hand-edited value usable: "4" reads as 6 and "35" as 20.
    return std::clamp(v, TxComptabilite::LongueurMin, TxComptabilite::LongueurMax);
}

// These two keys go through LireValeurLongue and EcrireValeurLongue, not Pref and EcrirePref,
// because a folder path can be long. Reading and writing must stay on the same route.
const char* const CleDossierEcr = "COMPTA.DOSSIER_ECR";
const char* const CleDossierFec = "COMPTA.DOSSIER_FEC";

} // namespace

// --- Options record

bool TxOptionsComptables::Auxiliaire() const { return Vaut(ModeTiers, "AUXILIAIRE"); }

bool TxOptionsComptables::Ecr() const { return Vaut(FormatFichiers, "ECR"); }

// Any format other than ECR falls to the FEC folder, in line with Lire and Ecrire, which treat FEC
// as the fallback.
QString TxOptionsComptables::DossierDuFormat() const { return Ecr() ? DossierEcr : DossierFec; }

// --- Routines

QString TxComptabilite::LireValeurLongue(const QString& cle)
{
    // A missing key reads as an empty string, so absent and blank are the same to the callers.
    // That agrees with EcrireValeurLongue, which deletes the key for a blank value.
    return Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT CAST(VALEUR AS VARCHAR(1000)) FROM PARAMETRES WHERE CLE = ?"), {Rogner(cle)}, QString()));
}

void TxComptabilite::EcrireValeurLongue(const QString& cle, const QString& valeur)
{
    const QString k = Rogner(cle);
    const QString v = Rogner(valeur);
    Connexion().DansTransaction([&] {
        if (v.isEmpty())
            Connexion().Executer(QStringLiteral("DELETE FROM PARAMETRES WHERE CLE = ?"), {k});
        else
            Connexion().Executer(
                QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES (?, ?) MATCHING (CLE)"), {k, v});
    });
}

// The default serves only for blank text. Other unrecognised text, such as "VRAI", gives false
// even when the default is true.
bool TxComptabilite::LireOuiNon(const QString& texte, bool defaut)
{
    const QString t = Rogner(texte);
    if (t.isEmpty())
        return defaut;
    return Vaut(t, "OUI") || Vaut(t, "TRUE") || t == QLatin1String("1");
}

QString TxComptabilite::OuiNon(bool valeur) { return valeur ? QStringLiteral("OUI") : QStringLiteral("NON"); }

QString TxComptabilite::NettoyerCode(const QString& code)
{
    // The two strings run in parallel: the letter at a given position of the second replaces the
    // accented one at the same position of the first. Adding a character to one requires adding
    // its counterpart at the same place in the other.
    static const QString Accents = QStringLiteral("ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝŸ");
    static const QString Lettres = QStringLiteral("AAAAAACEEEEIIIINOOOOOUUUUYY");
    QString r;
    for (QChar c : code.toUpper()) {
        const qsizetype p = Accents.indexOf(c);
        if (p >= 0)
            c = Lettres[p];
        // Tested after the accent is replaced, so "cli-é12" becomes "CLIE12": the hyphen goes, the
        // é stays as E. A code made only of punctuation ends up empty.
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            r += c;
    }
    return r;
}

// Builds root plus code in exactly longueur characters. With root "411", length 11 and code
// "CLI42", eight places remain: left-justified gives "411CLI42000", right-justified "411000CLI42".
QString TxComptabilite::CompteDepuisCode(const QString& racine, const QString& code, int32_t longueur, bool droite)
{
    QString c = NettoyerCode(code);
    const qsizetype place = longueur - racine.size();
    // The root fills the whole length, so it is returned alone, cut if needed, and the code plays
    // no part.
    if (place <= 0)
        return racine.left(std::max(longueur, 0));
    // Left-justified keeps the start of a long code, right-justified its end: for eight places
    // "DUPONT1234" gives "DUPONT12" or "PONT1234". Codes that differ only in the dropped part
    // therefore share an account.
    if (c.size() > place)
        c = droite ? c.right(place) : c.left(place);
    else if (c.size() < place)
        c = droite ? QString(place - c.size(), u'0') + c : c + QString(place - c.size(), u'0');
    return racine + c;
}

// --- Options

TxOptionsComptables TxComptabilite::OptionsParDefaut() { return TxOptionsComptables(); }

TxOptionsComptables TxComptabilite::Lire()
{
    TxOptionsComptables o = OptionsParDefaut();
    o.ModeTiers = Pref("COMPTA.MODE_TIERS", o.ModeTiers).toUpper();
    // An unknown stored mode becomes FICHE, so code reading these options meets only the two known
    // values. Cheques and FormatFichiers are normalised the same way below.
    if (o.ModeTiers != QLatin1String("AUXILIAIRE"))
        o.ModeTiers = QStringLiteral("FICHE");
    o.CollectifClients = Pref("COMPTA.COLLECTIF_CLIENTS", o.CollectifClients);
    o.CollectifFournisseurs = Pref("COMPTA.COLLECTIF_FOURNISSEURS", o.CollectifFournisseurs);
    o.RacineClients = Pref("COMPTA.RACINE_CLIENTS", o.RacineClients);
    o.RacineFournisseurs = Pref("COMPTA.RACINE_FOURNISSEURS", o.RacineFournisseurs);
    o.Longueur = LongueurLue(Pref("COMPTA.LONGUEUR_TIERS", QString::number(o.Longueur)));
    o.JustifieDroite = LireOuiNon(Pref("COMPTA.JUSTIFIE_DROITE", OuiNon(o.JustifieDroite)), o.JustifieDroite);
    o.AcomptesParTiers = LireOuiNon(Pref("COMPTA.ACOMPTES_PAR_TIERS", OuiNon(o.AcomptesParTiers)), o.AcomptesParTiers);
    o.RacineAcompteClients = Pref("COMPTA.RACINE_ACOMPTE_CLIENTS", o.RacineAcompteClients);
    o.RacineAcompteFournisseurs = Pref("COMPTA.RACINE_ACOMPTE_FOURNISSEURS", o.RacineAcompteFournisseurs);
    o.CollectifAcompteClients = Pref("COMPTA.COLLECTIF_ACOMPTE_CLIENTS", o.CollectifAcompteClients);
    o.CollectifAcompteFournisseurs = Pref("COMPTA.COLLECTIF_ACOMPTE_FOURNISSEURS", o.CollectifAcompteFournisseurs);
    o.JournalVentes = Pref("COMPTA.JOURNAL_VENTES", o.JournalVentes);
    o.JournalAchats = Pref("COMPTA.JOURNAL_ACHATS", o.JournalAchats);
    o.Cheques = Pref("COMPTA.CHEQUES", o.Cheques).toUpper();
    if (o.Cheques != QLatin1String("PAR_REMISE"))
        o.Cheques = QStringLiteral("DEUX_TEMPS");
    o.CompteCheques = Pref("COMPTA.COMPTE_CHEQUES", o.CompteCheques);
    o.EcartDebit = Pref("COMPTA.ECART_DEBIT", o.EcartDebit);
    o.EcartCredit = Pref("COMPTA.ECART_CREDIT", o.EcartCredit);
    o.EscompteAccorde = Pref("COMPTA.ESCOMPTE_ACCORDE", o.EscompteAccorde);
    o.EscompteObtenu = Pref("COMPTA.ESCOMPTE_OBTENU", o.EscompteObtenu);
    o.TransfererFournisseurs =
        LireOuiNon(Pref("COMPTA.TRANSFERER_FOURNISSEURS", OuiNon(o.TransfererFournisseurs)), o.TransfererFournisseurs);
    o.PortVentes = Pref("COMPTA.PORT_VENTES", o.PortVentes);
    o.FraisVentes = Pref("COMPTA.FRAIS_VENTES", o.FraisVentes);
    o.PortAchats = Pref("COMPTA.PORT_ACHATS", o.PortAchats);
    o.FraisAchats = Pref("COMPTA.FRAIS_ACHATS", o.FraisAchats);
    o.IngredientsVentes = Rogner(Pref("COMPTA.INGREDIENTS_VENTES", o.IngredientsVentes));
    o.FormatFichiers = Pref("COMPTA.FORMAT_FICHIERS", o.FormatFichiers).toUpper();
    if (o.FormatFichiers != QLatin1String("ECR"))
        o.FormatFichiers = QStringLiteral("FEC");
    o.LongueurImposee = LireOuiNon(Pref("COMPTA.LONGUEUR_IMPOSEE", OuiNon(false)), false);
    if (o.IngredientsVentes.isEmpty())
        o.IngredientsVentes = QStringLiteral("707900");
    // Needs both Longueur and LongueurImposee, hence its place after they are read.
    // CompleterCompte only pads, so a stored account that is too long comes back unchanged instead
    // of making the read fail.
    if (o.LongueurImposee)
        o.IngredientsVentes = CompleterCompte(o.IngredientsVentes, o.Longueur);
    o.DossierEcr = LireValeurLongue(QString::fromLatin1(CleDossierEcr));
    o.DossierFec = LireValeurLongue(QString::fromLatin1(CleDossierFec));
    return o;
}

void TxComptabilite::Ecrire(const TxOptionsComptables& options)
{
    // Defaults and padding are applied to this copy; the caller's record keeps its own values and
    // must be read again to see what was stored.
    TxOptionsComptables o = options;
    if (o.Longueur < LongueurMin || o.Longueur > LongueurMax)
        throw EZov(Traduire("La longueur des comptes de tiers va de 6 à 20 caractères."));
    // Each mode requires only the accounts it builds on: the collective accounts in auxiliary
    // mode, the roots otherwise. The other pair may be blank.
    if (o.Auxiliaire()) {
        if (Rogner(o.CollectifClients).isEmpty() || Rogner(o.CollectifFournisseurs).isEmpty())
            throw EZov(Traduire("En mode auxiliaire, les collectifs clients et fournisseurs sont obligatoires."));
    } else if (Rogner(o.RacineClients).isEmpty() || Rogner(o.RacineFournisseurs).isEmpty()) {
        throw EZov(Traduire("En mode compte de la fiche, les racines clients et fournisseurs sont obligatoires."));
    }
    if (Rogner(o.IngredientsVentes).isEmpty())
        o.IngredientsVentes = QStringLiteral("707900");
    // Each entry of ComptesOptions points to a member of the record and carries the label quoted
    // in the error. Blank accounts stay blank; one that is too long raises here, before the
    // transaction opens.
    if (o.LongueurImposee)
        for (const TxCompteOption& c : ComptesOptions())
            o.*c.Champ = ImposerLongueur(o.Longueur, o.*c.Champ, Traduire(QString::fromUtf8(c.LibelleControle)));

    Connexion().DansTransaction([&] {
        EcrirePref("COMPTA.MODE_TIERS", o.ModeTiers);
        EcrirePref("COMPTA.COLLECTIF_CLIENTS", o.CollectifClients);
        EcrirePref("COMPTA.COLLECTIF_FOURNISSEURS", o.CollectifFournisseurs);
        EcrirePref("COMPTA.RACINE_CLIENTS", o.RacineClients);
        EcrirePref("COMPTA.RACINE_FOURNISSEURS", o.RacineFournisseurs);
        EcrirePref("COMPTA.LONGUEUR_TIERS", QString::number(o.Longueur));
        EcrirePref("COMPTA.JUSTIFIE_DROITE", OuiNon(o.JustifieDroite));
        EcrirePref("COMPTA.ACOMPTES_PAR_TIERS", OuiNon(o.AcomptesParTiers));
        EcrirePref("COMPTA.RACINE_ACOMPTE_CLIENTS", o.RacineAcompteClients);
        EcrirePref("COMPTA.RACINE_ACOMPTE_FOURNISSEURS", o.RacineAcompteFournisseurs);
        EcrirePref("COMPTA.COLLECTIF_ACOMPTE_CLIENTS", o.CollectifAcompteClients);
        EcrirePref("COMPTA.COLLECTIF_ACOMPTE_FOURNISSEURS", o.CollectifAcompteFournisseurs);
        EcrirePref("COMPTA.JOURNAL_VENTES", o.JournalVentes);
        EcrirePref("COMPTA.JOURNAL_ACHATS", o.JournalAchats);
        EcrirePref("COMPTA.CHEQUES", o.Cheques);
        EcrirePref("COMPTA.COMPTE_CHEQUES", o.CompteCheques);
        EcrirePref("COMPTA.ECART_DEBIT", o.EcartDebit);
        EcrirePref("COMPTA.ECART_CREDIT", o.EcartCredit);
        EcrirePref("COMPTA.ESCOMPTE_ACCORDE", o.EscompteAccorde);
        EcrirePref("COMPTA.ESCOMPTE_OBTENU", o.EscompteObtenu);
        EcrirePref("COMPTA.TRANSFERER_FOURNISSEURS", OuiNon(o.TransfererFournisseurs));
        EcrirePref("COMPTA.PORT_VENTES", o.PortVentes);
        EcrirePref("COMPTA.FRAIS_VENTES", o.FraisVentes);
        EcrirePref("COMPTA.PORT_ACHATS", o.PortAchats);
        EcrirePref("COMPTA.FRAIS_ACHATS", o.FraisAchats);
        EcrirePref("COMPTA.INGREDIENTS_VENTES", o.IngredientsVentes);
        EcrirePref("COMPTA.FORMAT_FICHIERS", o.Ecr() ? QStringLiteral("ECR") : QStringLiteral("FEC"));
        EcrirePref("COMPTA.LONGUEUR_IMPOSEE", OuiNon(o.LongueurImposee));
        // EcrireValeurLongue asks for a transaction of its own, which joins this one, so the
        // folders are stored or dropped together with the other options.
        EcrireValeurLongue(QString::fromLatin1(CleDossierEcr), o.DossierEcr);
        EcrireValeurLongue(QString::fromLatin1(CleDossierFec), o.DossierFec);
    });
}

// Stores the folder of one format alone; the other format's folder and the remaining options are
// neither checked nor rewritten.
void TxComptabilite::EcrireDossier(const QString& dossier, bool ecr)
{
    Connexion().DansTransaction(
        [&] { EcrireValeurLongue(QString::fromLatin1(ecr ? CleDossierEcr : CleDossierFec), dossier); });
}

// --- Length rules

int32_t TxComptabilite::LongueurImposee()
{
    if (!Vaut(Pref("COMPTA.LONGUEUR_IMPOSEE", QStringLiteral("NON")), "OUI"))
        return 0;
    return LongueurLue(Pref("COMPTA.LONGUEUR_TIERS", QStringLiteral("11")));
}

int32_t TxComptabilite::LongueurMaxi()
{
    const int32_t n = LongueurImposee();
    return n > 0 ? n : LongueurCompteMax;
}

QString TxComptabilite::CompleterCompte(const QString& compte, int32_t longueur)
{
    QString t = Rogner(compte);
    // A blank account stays blank instead of turning into a row of zeros. "411" completed to 6
    // gives "411000"; a longer account is returned whole.
    if (!t.isEmpty() && t.size() < longueur)
        t += QString(longueur - t.size(), u'0');
    return t;
}

QString TxComptabilite::ImposerLongueur(int32_t longueur, const QString& compte, const QString& libelle)
{
    const QString t = Rogner(compte);
    if (longueur <= 0 || t.isEmpty())
        return t;
    // Even surplus zeros are not cut, since shortening could turn the account into another one.
    // With length 8, "411000" becomes "41100000" while "4110000001" raises.
    if (t.size() > longueur)
        throw EZov(Format(Traduire("%s %s fait %d caractères : le dossier impose %d caractères à tous les comptes "
                                   "(Administration ▸ Comptabilité)."),
                          {libelle, t, int(t.size()), longueur}));
    return CompleterCompte(t, longueur);
}

QString TxComptabilite::ControlerLongueurCompte(const QString& compte, const QString& libelle)
{
    return ImposerLongueur(LongueurImposee(), compte, libelle);
}

// --- Accounts of customers and suppliers

QString TxComptabilite::CompteTiers(const QString& code, bool fournisseur, const TxOptionsComptables& o)
{
    if (Rogner(code).isEmpty())
        return {};
    // Auxiliary mode uses neither the root nor Longueur: the account is the cleaned code, up to 20
    // characters. Its length therefore varies with the code.
    if (o.Auxiliaire())
        return NettoyerCode(code).left(LongueurCompteMax);
    return CompteDepuisCode(Rogner(fournisseur ? o.RacineFournisseurs : o.RacineClients), code, o.Longueur,
                            o.JustifieDroite);
}

QString TxComptabilite::CompteAcompteTiers(const QString& code, bool fournisseur, const TxOptionsComptables& o)
{
    if (!o.AcomptesParTiers || Rogner(code).isEmpty())
        return {};
    // The deposit account is then the same as the main one; the collective accounts tell the two
    // apart.
    if (o.Auxiliaire())
        return CompteTiers(code, fournisseur, o);
    return CompteDepuisCode(Rogner(fournisseur ? o.RacineAcompteFournisseurs : o.RacineAcompteClients), code,
                            o.Longueur, o.JustifieDroite);
}

QString TxComptabilite::ProposerCompteImpose(const QString& code, bool fournisseur, bool acompte,
                                             const TxOptionsComptables& o, int32_t& issue)
{
    // Tests the cleaned code, not the raw one: "--" is not blank, yet in FICHE mode it would yield
    // the root followed by zeros, an account common to all such codes.
    if (NettoyerCode(code).isEmpty()) {
        issue = 1;
        return {};
    }
    issue = 0;
    QString p = acompte ? CompteAcompteTiers(code, fournisseur, o) : CompteTiers(code, fournisseur, o);
    if (o.LongueurImposee) {
        // Reached in auxiliary mode only, since CompteDepuisCode already returns exactly Longueur
        // characters. With 11 imposed, a cleaned code of 14 characters gives issue 2 and no
        // account.
        if (p.size() > o.Longueur) {
            issue = 2;
            return {};
        }
        p = CompleterCompte(p, o.Longueur);
    }
    // May be empty with issue 0: a deposit account is asked for while AcomptesParTiers is off.
    return p;
}

// Fills only what is blank, so accounts typed by the user survive. The imposed length is not
// applied here: in auxiliary mode a proposal keeps the length of its code, and fitting it is left
// to the caller.
void TxComptabilite::ProposerComptesTiers(const QString& code, bool fournisseur, QString& compte, QString& acompte)
{
    if (!Rogner(compte).isEmpty() && !Rogner(acompte).isEmpty())
        return;
    const TxOptionsComptables o = Lire();
    if (Rogner(compte).isEmpty())
        compte = CompteTiers(code, fournisseur, o);
    if (Rogner(acompte).isEmpty())
        acompte = CompteAcompteTiers(code, fournisseur, o);
}

void TxComptabilite::CompleterComptesTiers(const QString& code, bool fournisseur, QString& compte, QString& acompte)
{
    if (!Rogner(compte).isEmpty() && !Rogner(acompte).isEmpty())
        return;
    const TxOptionsComptables o = Lire();
    // Required by the call but not read afterwards: both refusals already return an empty account,
    // which is the wanted result here.
    int32_t issue = 0;
    if (Rogner(compte).isEmpty())
        compte = ProposerCompteImpose(code, fournisseur, false, o, issue);
    if (Rogner(acompte).isEmpty() && o.AcomptesParTiers)
        acompte = ProposerCompteImpose(code, fournisseur, true, o, issue);
}

} // namespace zov
