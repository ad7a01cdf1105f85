/*
 * Reads and writes settings as short texts under a key, in PARAMETRES for the whole dossier and in
 * PARAMETRES_UTILISATEURS for one user. Lire answers from a cache per connection and queries the
 * database for a key not asked before; Ecrire and Supprimer drop the key, so the next Lire fetches
 * it again. User settings bypass that cache. The typed accessors give each key its default and
 * turn unexpected text into a usable value, so their callers need no check. AppliquerAffichage
 * copies the display settings into the options object returned by Affichage().
 */
#include "core/Preferences.h"
#include "core/EnregistrementIncertain.h"
#include "core/CacheConnexion.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/OptionsAffichage.h"
#include "core/Session.h"
#include "core/TacheFond.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zov {

namespace {

struct Cache {
    // Normalised key to trimmed value. An empty value records that the key was looked up and has
    // none, so a missing key is not queried again at each read.
    QHash<QString, QString> Valeurs;
};

TxCacheConnexion<Cache>& Caches()
{
    static TxCacheConnexion<Cache> c;
    return c;
}

// A written key is read again everywhere: other connections drop their values.
void Oublier(const QString& cle)
{
    TxConnexion& cx = ConnexionCourante();
    Caches().Vider(&cx);
    // The current connection loses this key alone and keeps its other values.
    if (const auto c = Caches().Derniere(cx))
        c->Valeurs.remove(cle);
}

// Guards the writes, which throw on an unusable key, where the reads test CleLisible and fall back
// quietly. Expects a normalised key, since the length is checked as given.
void ExigerCle(const QString& cle)
{
    if (cle.isEmpty())
        throw EZov(Traduire(QStringLiteral("Une préférence a une clé.")));
    if (cle.size() > TxPreferences::LongueurCleMax)
        throw EZov(Format(QStringLiteral("La clé de préférence \"%s\" dépasse %d caractères."),
                          {cle, TxPreferences::LongueurCleMax}));
}

// A key no row can hold is not set: it is not sent to the database.
bool CleLisible(const QString& cle) { return !cle.isEmpty() && cle.size() <= TxPreferences::LongueurCleMax; }

bool Vaut(const QString& valeur, const char* code) { return valeur.compare(QLatin1String(code), Qt::CaseInsensitive) == 0; }

// The value upper-cased when it is one of the codes, else the default.
QString UnDe(const QString& valeur, std::initializer_list<const char*> codes, const char* defaut)
{
    // Returns the spelling of the list: "rester" comes back as "RESTER", so callers can compare
    // with ==, as LigneColoree does. The default need not be listed, as any other text leads to
    // it.
    for (const char* c : codes)
        if (Vaut(valeur, c))
            return QString::fromLatin1(c);
    return QString::fromLatin1(defaut);
}

bool Entier(const QString& texte, int& valeur)
{
    bool ok = false;
    // On failure toInt leaves 0 in valeur, for "12.5", an empty text or a number too large for an
    // int, so callers must test the result first.
    valeur = texte.trimmed().toInt(&ok);
    return ok;
}

QString SuiteApres(const char* cle) { return UnDe(TxPreferences::Lire(QString::fromLatin1(cle), QStringLiteral("FERMER")), {"NOUVELLE", "RESTER"}, "FERMER"); }

// A missing or misspelt value leaves the option on; only NON, in any case, turns it off.
bool SaufNon(const char* cle) { return !Vaut(TxPreferences::Lire(QString::fromLatin1(cle), QStringLiteral("OUI")), "NON"); }

} // namespace

// The methods that take a key pass it through here, so " stock.multi_depot" and
// "STOCK.MULTI_DEPOT" reach the same row and the same cache entry. Normalising twice changes
// nothing, which lets Ecrire hand its key on to Supprimer.
QString TxPreferences::NormaliserCle(const QString& cle) { return QLocale().toUpper(Rogner(cle)); }

QString TxPreferences::Lire(const QString& cle, const QString& defaut)
{
    const QString k = NormaliserCle(cle);
    TxConnexion& cx = ConnexionCourante();
    const auto c = Caches().De(cx);
    QString valeur;
    auto it = c->Valeurs.constFind(k);
    if (it != c->Valeurs.constEnd()) {
        valeur = it.value();
    } else {
        // An unusable key skips the query and is cached as empty like a missing one.
        if (CleLisible(k))
            valeur = Rogner(cx.ScalaireChaine(
                QStringLiteral("SELECT LEFT(VALEUR, 40) FROM PARAMETRES WHERE CLE = ?"), {k}, QString()));
        c->Valeurs.insert(k, valeur);
    }
    // The default is applied after the cache and is not stored in it, so two callers may ask for
    // the same key with different defaults.
    return valeur.isEmpty() ? defaut : valeur;
}

bool TxPreferences::Existe(const QString& cle)
{
    const QString k = NormaliserCle(cle);
    if (!CleLisible(k))
        return false;
    // Asks the database each time, past the cache. A row with a blank value counts as existing
    // here, while Lire would return the default for it.
    return ConnexionCourante().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE = ?"), {k}, 0) > 0;
}

void TxPreferences::Ecrire(const QString& cle, const QString& valeur)
{
    const QString k = NormaliserCle(cle);
    const QString v = Rogner(valeur);
    // Checked before the cache is touched: a refused key changes nothing.
    ExigerCle(k);
    Oublier(k);
    // Lire treats a blank value as not set, so writing one removes the row.
    if (v.isEmpty()) {
        Supprimer(k);
        return;
    }
    // On the caller's connection, as Lire: a background task writes its own.
    TxConnexion& c = ConnexionCourante();
    TxTenuePoste::DansTransaction(c, [&] {
        // Executer's result is used as the number of rows changed: 0 means the key has no row yet,
        // and it is inserted. The parameters are in opposite order in the two statements. The 40
        // characters match what Lire takes back.
        if (c.Executer(QStringLiteral("UPDATE PARAMETRES SET VALEUR = CAST(? AS VARCHAR(40)) WHERE CLE = ?"), {v, k}) == 0)
            c.Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES (?, CAST(? AS VARCHAR(40)))"), {k, v});
    });
}

void TxPreferences::Supprimer(const QString& cle)
{
    const QString k = NormaliserCle(cle);
    Oublier(k);
    // No row can hold such a key, so there is nothing to delete and no reason to raise an error.
    if (!CleLisible(k))
        return;
    TxConnexion& c = ConnexionCourante();
    TxTenuePoste::DansTransaction(c, [&] { c.Executer(QStringLiteral("DELETE FROM PARAMETRES WHERE CLE = ?"), {k}); });
}

QString TxPreferences::LireUtilisateur(int32_t id, const QString& cle, const QString& defaut)
{
    // No user, no query: callers can pass 0 and get the default.
    if (id <= 0)
        return defaut;
    const QString k = NormaliserCle(cle);
    if (!CleLisible(k))
        return defaut;
    // Read from the database at each call, on Connexion() and not ConnexionCourante(), as are the
    // other user methods.
    const QString v = Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT VALEUR FROM PARAMETRES_UTILISATEURS WHERE ID_UTILISATEUR = ? AND CLE = ?"), {id, k}, QString()));
    return v.isEmpty() ? defaut : v;
}

bool TxPreferences::ExisteUtilisateur(int32_t id, const QString& cle)
{
    if (id <= 0)
        return false;
    const QString k = NormaliserCle(cle);
    if (!CleLisible(k))
        return false;
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM PARAMETRES_UTILISATEURS WHERE ID_UTILISATEUR = ? AND CLE = ?"), {id, k}, 0)
        > 0;
}

void TxPreferences::EcrireUtilisateur(int32_t id, const QString& cle, const QString& valeur)
{
    const QString k = NormaliserCle(cle);
    const QString v = Rogner(valeur);
    // Writing for no user is an error, while LireUtilisateur and SupprimerUtilisateur accept such
    // an id and do nothing with it.
    if (id < 1)
        throw EZov(Traduire(QStringLiteral("Une préférence d'utilisateur a un utilisateur.")));
    ExigerCle(k);
    // As in Ecrire, a blank value means going back to the default, so the row is removed.
    if (v.isEmpty()) {
        SupprimerUtilisateur(id, k);
        return;
    }
    TxTenuePoste::DansTransaction(Connexion(), [&] {
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PARAMETRES_UTILISATEURS (ID_UTILISATEUR, CLE, VALEUR) "
                                            "VALUES (?, ?, ?) MATCHING (ID_UTILISATEUR, CLE)"),
                             {id, k, v});
    });
}

void TxPreferences::SupprimerUtilisateur(int32_t id, const QString& cle)
{
    if (id <= 0)
        return;
    const QString k = NormaliserCle(cle);
    if (!CleLisible(k))
        return;
    TxTenuePoste::DansTransaction(Connexion(), [&] {
        Connexion().Executer(QStringLiteral("DELETE FROM PARAMETRES_UTILISATEURS WHERE ID_UTILISATEUR = ? AND CLE = ?"), {id, k});
    });
}

double TxPreferences::Nombre(const QString& cle, double defaut)
{
    QString t = Lire(cle, QString());
    // Accepts both decimal signs: "12,5" and "12.5" give 12.5. A text with a thousands mark such
    // as "1.234,5" becomes "1.234.5", does not parse and gives the default.
    t.replace(u',', u'.');
    bool ok = false;
    double v = t.isEmpty() ? 0 : QLocale::c().toDouble(t, &ok);
    // An empty text leaves ok false and takes the default as well. The isfinite test is needed
    // because "inf" and "nan" parse without error.
    if (!ok || !std::isfinite(v))
        v = defaut;
    // The floor of 0 applies to the default too: a defaut of -1 comes back as 0.
    return v < 0 ? 0 : v;
}

// ---------------------------------------------------------------------------
// Catalogue

QVector<TxThemePreferences> TxPreferences::Themes() { return ThemesPreferences(); }

bool TxPreferences::Theme(const QString& code, TxThemePreferences& theme)
{
    for (const TxThemePreferences& t : ThemesPreferences()) {
        if (t.Code.compare(code, Qt::CaseInsensitive) == 0) {
            theme = t;
            return true;
        }
    }
    // On a miss the caller's theme is reset, so it cannot keep the content of an earlier search.
    theme = TxThemePreferences();
    return false;
}

QVector<TxDefinitionPreference> TxPreferences::Catalogue()
{
    QVector<TxDefinitionPreference> r = DefinitionsPreferences();
    // The provider is optional. Its definitions come after the built-in ones and are asked for
    // again at each call.
    if (const auto& f = FournisseurPreferences())
        r += f();
    return r;
}

// ---------------------------------------------------------------------------
// Typed accessors

bool TxPreferences::MultiDepot() { return Vaut(Lire(QStringLiteral("STOCK.MULTI_DEPOT"), QStringLiteral("NON")), "OUI"); }

bool TxPreferences::NegatifPhysiqueInterdit()
{
    // The fallbacks of the two stock rules are opposite: an unknown text forbids negative physical
    // stock here, but allows negative theoretical stock in the next method.
    return !Vaut(Lire(QStringLiteral("STOCK.NEGATIF_PHYSIQUE"), QStringLiteral("INTERDIT")), "AUTORISE");
}

bool TxPreferences::NegatifTheoriqueInterdit()
{
    return Vaut(Lire(QStringLiteral("STOCK.NEGATIF_THEORIQUE"), QStringLiteral("AUTORISE")), "INTERDIT");
}

bool TxPreferences::RappelOrigine(bool achat)
{
    // Purchases and sales have a key each, so one side can be on while the other is off.
    return Vaut(Lire(achat ? QStringLiteral("ACHATS.RAPPEL_ORIGINE") : QStringLiteral("VENTES.RAPPEL_ORIGINE"),
                     QStringLiteral("NON")),
                "OUI");
}

QString TxPreferences::MemoriserPa()
{
    return UnDe(Lire(QStringLiteral("STOCK.MEMORISER_PA"), QStringLiteral("SILENCIEUX")), {"NON", "QUESTION"}, "SILENCIEUX");
}

QString TxPreferences::ApresValidation() { return SuiteApres("STOCK.APRES_VALIDATION"); }

QString TxPreferences::MajPrixAchat()
{
    return UnDe(Lire(QStringLiteral("ACHATS.MAJ_PRIX_ACHAT"), QStringLiteral("FACTURE")), {"RECEPTION", "JAMAIS"}, "FACTURE");
}

QString TxPreferences::ApresEnregistrement() { return SuiteApres("FICHES.APRES_ENREGISTREMENT"); }
QString TxPreferences::ApresDocumentVente() { return SuiteApres("VENTES.APRES_ENREGISTREMENT"); }
QString TxPreferences::ApresDocumentAchat() { return SuiteApres("ACHATS.APRES_ENREGISTREMENT"); }

int32_t TxPreferences::PeriodePieces()
{
    int v = 0;
    if (!Entier(Lire(QStringLiteral("AFFICHAGE.PERIODE_PIECES"), QStringLiteral("12")), v))
        return 12;
    // Only the listed values are accepted and there is no rounding to the nearest: 24 gives 24,
    // but 18 gives 12.
    for (int p : {0, 3, 6, 12, 24, 36, 48})
        if (v == p)
            return v;
    return 12;
}

bool TxPreferences::StatsAvecLivraisons() { return Vaut(Lire(QStringLiteral("AFFICHAGE.STATS_PIECES"), QStringLiteral("FA")), "BFA"); }

QString TxPreferences::LignesColorees()
{
    return UnDe(Lire(QStringLiteral("AFFICHAGE.LIGNES_COLOREES"), QStringLiteral("PAIRES")), {"IMPAIRES", "AUCUNE"}, "PAIRES");
}

bool TxPreferences::LigneColoree(int32_t ligne)
{
    const QString m = LignesColorees();
    if (m == QLatin1String("AUCUNE"))
        return false;
    // The tests fit rows counted from 0: ligne 0 is the first row on screen, an odd one, and is
    // coloured under IMPAIRES. Ligne 1 is the second row and is coloured under PAIRES.
    if (m == QLatin1String("IMPAIRES"))
        return ligne % 2 == 0;
    return ligne % 2 != 0;
}

bool TxPreferences::TraitLignes() { return SaufNon("AFFICHAGE.TRAIT_LIGNES"); }
bool TxPreferences::TraitColonnes() { return SaufNon("AFFICHAGE.TRAIT_COLONNES"); }

bool TxPreferences::LoupesAuSurvol()
{
    return !Vaut(Lire(QStringLiteral("AFFICHAGE.LOUPES"), QStringLiteral("SURVOL")), "TOUJOURS");
}

bool TxPreferences::Animations() { return SaufNon("AFFICHAGE.ANIMATIONS"); }

bool TxPreferences::InfobullesPour(int32_t idUtilisateur)
{
    return !Vaut(LireUtilisateur(idUtilisateur, QStringLiteral("COMPTE.INFOBULLES"), QStringLiteral("OUI")), "NON");
}

// Before a session is open there is no user to ask about, so tooltips stay on.
bool TxPreferences::Infobulles() { return Session().EstOuverte() ? InfobullesPour(Session().Utilisateur().Id) : true; }

bool TxPreferences::RechercheBandeau()
{
    if (!Session().EstOuverte())
        return true;
    return !Vaut(LireUtilisateur(Session().Utilisateur().Id, QStringLiteral("COMPTE.RECHERCHE_BANDEAU"), QStringLiteral("OUI")),
                 "NON");
}

// Must run again after a display setting is written or the user changes: Ecrire and
// EcrireUtilisateur do not refresh this copy.
void TxPreferences::AppliquerAffichage()
{
    TxOptionsAffichage& a = Affichage();
    const QString l = LignesColorees();
    // The options object holds a number instead of the code: 0 for PAIRES, 1 for IMPAIRES, 2 for
    // AUCUNE.
    a.LignesColorees = l == QLatin1String("IMPAIRES") ? 1 : l == QLatin1String("AUCUNE") ? 2 : 0;
    a.TraitLignes = TraitLignes();
    a.TraitColonnes = TraitColonnes();
    a.LoupesAuSurvol = LoupesAuSurvol();
    a.Animations = Animations();
    a.Infobulles = Infobulles();
    a.RechercheBandeau = RechercheBandeau();
}

bool TxPreferences::ComptesArticles(bool grosCatalogue)
{
    const QString v = Lire(QStringLiteral("AFFICHAGE.COMPTES_ARTICLES"), QStringLiteral("AUTO"));
    if (Vaut(v, "OUI"))
        return true;
    if (Vaut(v, "NON"))
        return false;
    // AUTO, like any unknown text, lets the size of the catalogue decide: counts are shown unless
    // it is large.
    return !grosCatalogue;
}

bool TxPreferences::ListePiecesSimple()
{
    return Vaut(Lire(QStringLiteral("AFFICHAGE.LISTE_PIECES"), QStringLiteral("COMPLETE")), "SIMPLE");
}

bool TxPreferences::Propositions() { return SaufNon("AFFICHAGE.PROPOSITIONS"); }
bool TxPreferences::RechercheChoixArticles() { return SaufNon("AFFICHAGE.RECHERCHE_CHOIX_ARTICLES"); }

int32_t TxPreferences::DecimalesPrix()
{
    int v = 0;
    if (!Entier(Lire(QStringLiteral("PRIX.DECIMALES"), QStringLiteral("4")), v))
        v = 4;
    // A number out of range goes to the nearest bound, so 1 gives 2 and 6 gives 4, while a text
    // that is not a number gives 4.
    return std::clamp(v, 2, 4);
}

bool TxPreferences::AlertePrixRevient() { return SaufNon("VENTES.ALERTE_PRIX_REVIENT"); }
bool TxPreferences::SectionDesLePremierVehicule() { return SaufNon("VEHICULES.SECTION_DES_LE_PREMIER"); }

bool TxPreferences::PayeurDeGarantiePropose()
{
    return Vaut(Lire(QStringLiteral("VEHICULES.PAYEUR_GARANTIE"), QStringLiteral("NON")), "OUI");
}

int32_t TxPreferences::LongueurCompte(const QString& racine)
{
    QString cle;
    // With an imposed length, racine is ignored and the COMPTA.LONGUEUR_TIERS setting serves for
    // every account.
    if (Vaut(Lire(QStringLiteral("COMPTA.LONGUEUR_IMPOSEE"), QStringLiteral("NON")), "OUI")) {
        cle = QStringLiteral("COMPTA.LONGUEUR_TIERS");
    } else {
        const QString r = Rogner(racine);
        // Tested before the single digit 4, which would otherwise catch these accounts: "44571"
        // uses the TVA length and "411" the TIERS length. An empty racine, or one starting with
        // another digit such as "2", ends on the VENTES length.
        if (r.startsWith(QLatin1String("445")))
            cle = QStringLiteral("COMPTA.LONGUEUR_TVA");
        else if (r.startsWith(u'7'))
            cle = QStringLiteral("COMPTA.LONGUEUR_VENTES");
        else if (r.startsWith(u'6'))
            cle = QStringLiteral("COMPTA.LONGUEUR_ACHATS");
        else if (r.startsWith(u'5'))
            cle = QStringLiteral("COMPTA.LONGUEUR_TRESO");
        else if (r.startsWith(u'4'))
            cle = QStringLiteral("COMPTA.LONGUEUR_TIERS");
        else
            cle = QStringLiteral("COMPTA.LONGUEUR_VENTES");
    }
    int v = 0;
    if (!Entier(Lire(cle, QStringLiteral("11")), v))
        v = 11;
    // A missing or unreadable length is 11. Others are kept within 6 to 20, so 4 gives 6 and 25
    // gives 20.
    return std::clamp(v, 6, 20);
}

double TxPreferences::AcompteDefaut()
{
    QString t = Lire(QStringLiteral("VENTES.ACOMPTE_DEFAUT"), QStringLiteral("0"));
    t.replace(u',', u'.');
    bool ok = false;
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        v = 0;
    // Kept between 0 and 100: "30,5" gives 30.5, "150" gives 100, and "-5" or an unreadable text
    // gives 0.
    return std::clamp(v, 0.0, 100.0);
}

} // namespace zov
