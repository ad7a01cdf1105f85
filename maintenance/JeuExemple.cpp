/*
 * Plays a JSON sample set into the dossier that is already open: the set is loaded and checked
 * first, then its sections are saved in a fixed order, each row through the class that owns its
 * table. The steps share one process-wide state holding the log callback, the dossier's folder and
 * a table from "PREFIX:CODE" to row id, which exists only for the length of one JouerJeu call.
 * Steps that save rows note their ids in that table, so that later steps can cite them by code;
 * this is why the order of the calls matters. The few sections played here skip codes that already
 * exist, while the larger ones are handed to the accounts, third-party, catalogue and scenario
 * classes. The folder of the sets and today's date can be replaced, which makes a play repeatable.
 */
#include "maintenance/JeuExemple.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Gammes.h"
#include "data/payments/MoyensPaiement.h"
#include "data/reference/Familles.h"
#include "data/reference/ModesReglement.h"
#include "data/reference/Periodicites.h"
#include "data/reference/Societe.h"
#include "data/reference/TablesReference.h"
#include "data/reference/Tiers.h"
#include "maintenance/CatalogueExemple.h"
#include "maintenance/ComptesExemple.h"
#include "maintenance/ScenariosExemple.h"
#include "maintenance/TiersExemple.h"
#include "platform/rtl/Fichiers.h"
#include "platform/rtl/FichiersPartages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonParseError>

namespace zov {

namespace {

// The build state: process-wide during one play, cleared at its end.
struct TxEtatJeu {
    // Empty outside a play; Journaliser tests it before calling.
    TxJournalExemple Journal;
    // Folder of the dossier being filled, where PoserLogo writes its copy. Empty means that no
    // logo is copied.
    QString Dossier;
    // Keys come from CleReference alone, so noting and looking up normalise codes the same way.
    QHash<QString, int32_t> References;
};

// The single instance that the static methods share, built on first use. JouerJeu overwrites it
// whole, so a second play must not start before the first has ended.
TxEtatJeu& Etat()
{
    static TxEtatJeu e;
    return e;
}

// Folder set by DefinirDossierJeux; empty means the default folder of DossierJeux. It is kept
// apart from Etat, so it outlives a play.
QString& DossierJeuxImpose()
{
    static QString d;
    return d;
}

// Day set by DefinirAujourdhui; an empty date means the real clock. Like the folder, it survives
// the end of a play.
DateHeure& AujourdhuiImpose()
{
    static DateHeure d;
    return d;
}

// Trims and uppercases the code but takes the prefix as given: "DEP" with " d1 " gives "DEP:D1".
// The prefix keeps codes of different tables apart, so a depot and an article may both be called
// D1.
QString CleReference(const QString& prefixe, const QString& code)
{
    return prefixe + u':' + code.trimmed().toUpper();
}

// First column of the query, trimmed, read to the end before returning. RetirerExemplesDuModele
// relies on this: its query is finished before the first row is deleted. A query that does not
// open gives an empty list.
QStringList Colonne(const QString& sql)
{
    QStringList r;
    TxRequete q(Connexion(), sql);
    for (bool ok = q.Ouvrir(); ok && !q.Eof(); ok = q.Suivant())
        r << Rogner(q.Champ(0).Texte());
    return r;
}

} // namespace

QString TxJeuExemple::DossierJeux()
{
    QString d = DossierJeuxImpose().isEmpty() ? TxConnexion::DossierFichiers() + QStringLiteral("/exemples") : DossierJeuxImpose();
    // Drops a trailing separator and doubled ones, so that the one added below is the only one at
    // the end: "/a/b/" and "/a/b" both give "/a/b/".
    d = QDir::cleanPath(d);
    return d + u'/';
}

void TxJeuExemple::DefinirDossierJeux(const QString& dossier)
{
    DossierJeuxImpose() = dossier;
}

DateHeure TxJeuExemple::Aujourdhui()
{
    // The time is cut from an imposed date too, so callers get a plain day in both cases.
    return AujourdhuiImpose().EstVide() ? DateHeure::Aujourdhui() : AujourdhuiImpose().SansHeure();
}

void TxJeuExemple::DefinirAujourdhui(DateHeure jour)
{
    AujourdhuiImpose() = jour;
}

QJsonObject TxJeuExemple::ChargerJeu(const QString& jeu)
{
    // An existing file wins over a set of the same name, and a relative path is tried from the
    // process's current directory. Otherwise "demo" becomes "demo.json" in the sets' folder.
    QString chemin = jeu;
    if (jeu.isEmpty() || !QFileInfo(jeu).isFile())
        chemin = DossierJeux() + jeu + QStringLiteral(".json");
    QFile f(chemin);
    if (!QFileInfo(chemin).isFile() || !f.open(QIODevice::ReadOnly))
        throw EZov(Format(Traduire(QStringLiteral("Le jeu d'exemple %s est introuvable (%s).")), {jeu, chemin}));
    QByteArray octets = f.readAll();
    // QJsonDocument refuses a byte-order mark: it is skipped first.
    if (octets.startsWith("\xEF\xBB\xBF"))
        octets.remove(0, 3);
    QJsonParseError erreur;
    const QJsonDocument doc = QJsonDocument::fromJson(octets, &erreur);
    // Valid JSON whose root is an array is refused as well: the sections are read as members of
    // the root object.
    if (erreur.error != QJsonParseError::NoError || !doc.isObject())
        throw EZov(Format(Traduire(QStringLiteral("Le jeu d'exemple %s est illisible.")), {chemin}));
    return doc.object();
}

void TxJeuExemple::JouerJeu(const QString& jeu, const QString& code, const QString& nom, const TxJournalExemple& journal,
                            const QString& dossier)
{
    // Loaded before the state or the database is touched, so a missing or malformed set throws
    // with nothing changed.
    const QJsonObject j = ChargerJeu(jeu);
    // Starts with an empty reference table: ids of an earlier play may belong to another dossier.
    Etat() = TxEtatJeu{journal, dossier, {}};
    // Clears the state on every way out, exceptions included. The log callback is released with
    // it, so it is not called once JouerJeu has returned.
    struct Nettoyage {
        ~Nettoyage() { Etat() = TxEtatJeu(); }
    } nettoyage;
    // Must come before IndexerReferences, otherwise the table would hold ids of rows that have
    // just been deleted.
    if (JsonBooleen(j, QStringLiteral("sans_exemples_du_modele"), false))
        RetirerExemplesDuModele();
    // Lets the set cite rows the dossier already has, such as depots or folders, and not only
    // those it creates.
    IndexerReferences();
    PoserSociete(j, code, nom);
    PoserLogo(j);
    PoserPreferences(j);
    PoserParametres(j);
    // Comes before PoserMoyensPaiement, which requires the "BQE" reference of each bank it names;
    // IndexerReferences does not load that prefix.
    TxComptesExemple::PoserBanques(j);
    PoserMoyensPaiement(j);
    TxComptesExemple::PoserNiveauxRelance(j);
    if (JsonBooleen(j, QStringLiteral("comptes_tva"), false))
        TxComptesExemple::PoserComptesTva();
    TxTiersExemple::PoserDepots(j);
    TxTiersExemple::PoserGammes(j);
    TxTiersExemple::PoserRepresentants(j);
    TxTiersExemple::PoserFamilles(j);
    TxTiersExemple::PoserTiers(j);
    TxCatalogueExemple::PoserTarifsPeinture(j);
    TxCatalogueExemple::PoserAteliers(j);
    TxCatalogueExemple::PoserVehicules(j);
    TxCatalogueExemple::PoserArticles(j);
    TxCatalogueExemple::PoserExceptionsTarif(j);
    TxCatalogueExemple::PoserStock(j);
    TxScenariosExemple::JouerScenarios(j);
}

// Takes text that is already translated and writes it as it is. Outside a play it does nothing, so
// the helpers may be called without a log.
void TxJeuExemple::Journaliser(const QString& ligne)
{
    if (Etat().Journal)
        Etat().Journal(ligne);
}

// Takes the untranslated model, because the translation is done here. A section that is absent or
// adds nothing gives 0 and leaves no line in the log.
void TxJeuExemple::JournaliserNombre(const QString& modele, int n)
{
    if (n > 0)
        Journaliser(Format(Traduire(modele), {n}));
}

void TxJeuExemple::NoterReference(const QString& prefixe, const QString& code, int32_t id)
{
    // An id of 0 is what Reference returns for "none", so it is never stored; a blank code could
    // not be looked up either.
    if (id <= 0 || code.trimmed().isEmpty())
        return;
    // Noting the same key again replaces the id: the last row noted wins.
    Etat().References.insert(CleReference(prefixe, code), id);
}

int32_t TxJeuExemple::Reference(const QString& prefixe, const QString& code, bool requise)
{
    // A blank code means that nothing is cited, so it gives 0 even when the reference is required.
    // Only a code that is filled in but unknown throws.
    if (code.trimmed().isEmpty())
        return 0;
    const auto it = Etat().References.constFind(CleReference(prefixe, code));
    if (it != Etat().References.constEnd())
        return *it;
    if (requise)
        throw EZov(Format(Traduire(QStringLiteral("Le jeu d'exemple cite « %s », qui n'existe pas.")), {code}));
    // An optional code that is unknown looks the same as a blank one to the caller: both give 0.
    return 0;
}

void TxJeuExemple::IndexerReferences()
{
    // Each query must put the id first and the code last; columns between them serve only the
    // prefix function. That is how the same loop reads two columns for DEPOTS and three for TIERS.
    const auto noter = [](const QString& sql, const std::function<QString(const TxRequete&)>& prefixe) {
        TxRequete q(Connexion(), sql);
        for (bool ok = q.Ouvrir(); ok && !q.Eof(); ok = q.Suivant())
            NoterReference(prefixe(q), q.Champ(q.NbChamps() - 1).Texte(), q.Champ(0).Entier());
    };
    // Wraps a constant prefix in the signature that noter expects, for tables whose rows all share
    // one prefix.
    const auto fixe = [](const QString& p) { return [p](const TxRequete&) { return p; }; };
    noter(QStringLiteral("SELECT ID_DEPOT, CODE FROM DEPOTS"), fixe(QStringLiteral("DEP")));
    // The prefix is the first three characters of the row's type, so a type "CLIENT" would file
    // code C1 under "CLI:C1". Two third parties of different types may then share a code.
    noter(QStringLiteral("SELECT ID_TIERS, TYPE_TIERS, CODE FROM TIERS"),
          [](const TxRequete& q) { return q.Champ(1).Texte().trimmed().left(3); });
    noter(QStringLiteral("SELECT ID_ARTICLE, CODE FROM ARTICLES"), fixe(QStringLiteral("ART")));
    noter(QStringLiteral("SELECT ID_GAMME, CODE FROM GAMMES"), fixe(QStringLiteral("GAM")));
    noter(QStringLiteral("SELECT ID_CLASSEUR, CODE FROM CLASSEURS"), fixe(QStringLiteral("CLS")));
}

int32_t TxJeuExemple::ValeurGamme(int32_t idGamme, const QString& texte)
{
    const QString code = texte.trimmed();
    // Only the text is trimmed; the line's own code is compared as stored, ignoring case. An
    // unknown value throws instead of giving 0, which ValeursArticle uses for "no value".
    for (const TxLigneGamme& l : TxGammes::Lignes(idGamme))
        if (l.Code.compare(code, Qt::CaseInsensitive) == 0)
            return l.Id;
    throw EZov(Format(Traduire(QStringLiteral("Le jeu d'exemple cite la valeur de gamme « %s », qui n'existe pas.")), {texte}));
}

std::pair<int32_t, int32_t> TxJeuExemple::ValeursArticle(int32_t idArticle, const QString& texte)
{
    // 0 in either place means no value for that range.
    std::pair<int32_t, int32_t> r{0, 0};
    if (texte.trimmed().isEmpty())
        return r;
    const TxArticle a = TxArticles::Lire(idArticle);
    // Empty parts are kept, so the position tells the range: with two ranges, "M/RED" gives the
    // ids of M and RED, and "M" alone gives (id of M, 0). On an article with only a first range,
    // the part after the slash is ignored.
    const QStringList parties = texte.split(u'/');
    if (!parties.isEmpty() && a.IdGamme1 > 0)
        r.first = ValeurGamme(a.IdGamme1, parties[0]);
    if (parties.size() >= 2 && a.IdGamme2 > 0)
        r.second = ValeurGamme(a.IdGamme2, parties[1]);
    return r;
}

DateHeure TxJeuExemple::JourDuMois(int jour)
{
    const QDate auj = Aujourdhui().VersDate();
    // The upper bound is today's day, so the result is never in the future and exists in the
    // current month. On the 15th, 20 gives 15, 0 gives 1 and 8 stays 8.
    const int j = std::min(std::max(jour, 1), auj.day());
    return DateHeure::Depuis(QDate(auj.year(), auj.month(), j));
}

void TxJeuExemple::RetirerExemplesDuModele()
{
    int retires = 0;
    // Two passes, because a row may be refused only while another one still refers to it. The list
    // is read again for the second pass, so rows already deleted are not tried twice: with three
    // rows and one refused at first, the second pass sees just that one.
    const auto retirer = [&](const QString& sql, const std::function<void(const QString&)>& supprimer) {
        for (int passe = 1; passe <= 2; ++passe) {
            for (const QString& v : Colonne(sql)) {
                try {
                    supprimer(v);
                    ++retires;
                } catch (const Exception& e) {
                    // A refusal in the first pass is silent, as the second may succeed. One that
                    // persists is logged and the row is kept; it does not stop the play.
                    if (passe == 2)
                        Journaliser(Format(Traduire(QStringLiteral("Exemple du modèle gardé : %s")), {e.Message()}));
                }
            }
        }
    };
    // Articles go first, then third parties, then article families, so that a family is no longer
    // held by the articles deleted before it.
    retirer(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES"), [](const QString& v) { TxArticles::Supprimer(v.toInt()); });
    retirer(QStringLiteral("SELECT ID_TIERS FROM TIERS"), [](const QString& v) { TxTiers::Supprimer(v.toInt()); });
    retirer(QStringLiteral("SELECT CODE FROM FAMILLES_ARTICLE"), [](const QString& v) { TxFamillesArticle::Supprimer(v); });
    if (retires > 0)
        Journaliser(Format(Traduire(QStringLiteral("Exemples du modèle retirés : %d")), {retires}));
}

void TxJeuExemple::PoserSociete(const QJsonObject& jeu, const QString& code, const QString& nom)
{
    const TxObjetJson s = JsonObjet(jeu, QStringLiteral("societe"));
    // Starts from the saved record, so fields not assigned below keep their value.
    TxRenseignements r = TxSocieteDal::Lire();
    // Reads a key of the "societe" section with its fallback. A key left out therefore replaces
    // the saved value with the fallback, or with an empty text for the VAT number, IBAN and BIC.
    const auto texte = [&](const char* cle, const QString& defaut) { return JsonTexte(s, QString::fromLatin1(cle), defaut); };
    r.Code = code;
    r.RaisonSociale = texte("raison_sociale", nom);
    r.FormeJuridique = texte("forme", QStringLiteral("SAS"));
    r.Capital = JsonMonnaie(s, QStringLiteral("capital"), Monnaie(10000));
    r.Siret = texte("siret", QStringLiteral("00000000000000"));
    r.TvaIntracom = texte("tva", QString());
    r.Adresse1 = texte("adresse", QStringLiteral("1 avenue de l'Essai"));
    r.Adresse2 = texte("adresse2", QString());
    r.CodePostal = texte("code_postal", QStringLiteral("00100"));
    r.Ville = texte("ville", QStringLiteral("Exempleville"));
    r.Pays = texte("pays", QStringLiteral("FR"));
    r.Telephone = texte("telephone", QStringLiteral("00 00 00 00 00"));
    r.Email = texte("email", QStringLiteral("contact@exemple.test"));
    r.Devise = texte("devise", QStringLiteral("EUR"));
    r.Registre = texte("registre", QStringLiteral("RCS"));
    r.RegistreVille = texte("registre_ville", QStringLiteral("Exempleville"));
    r.CodeApe = texte("naf", QStringLiteral("4791A"));
    r.Iban = texte("iban", QString());
    r.Bic = texte("bic", QString());
    r.AdresseFe = texte("adresse_fe", QString());
    // The exception among the texts: its fallback is the value just read, so a set that omits the
    // key leaves the scheme unchanged.
    r.AdresseFeSchema = texte("adresse_fe_schema", r.AdresseFeSchema);
    r.CategorieEntreprise = QStringLiteral("PME");
    // The financial year is the calendar year of Aujourdhui, so an imposed day in 2030 gives 1
    // January to 31 December 2030.
    const int annee = Aujourdhui().Annee();
    r.ExerciceDebut = DateHeure::Depuis(QDate(annee, 1, 1));
    r.ExerciceFin = DateHeure::Depuis(QDate(annee, 12, 31));
    TxSocieteDal::Enregistrer(r);
    Journaliser(Format(Traduire(QStringLiteral("Société %s : %s")), {code, r.RaisonSociale}));
}

void TxJeuExemple::PoserLogo(const QJsonObject& jeu)
{
    const QString nom = JsonTexte(jeu, QStringLiteral("logo"));
    if (nom.isEmpty() || Etat().Dossier.isEmpty())
        return;
    const QString source = DossierJeux() + nom;
    // Only a plain name of the sets' folder: nothing outside it is copied.
    const bool simple = !nom.contains(u'/') && !nom.contains(u'\\') && nom != QLatin1String(".") && nom != QLatin1String("..");
    // A missing logo is only logged and the play goes on, whereas one that is found but cannot be
    // read or written throws below and ends it.
    if (!simple || !QFileInfo(source).isFile()) {
        Journaliser(Format(Traduire(QStringLiteral("Logo %s introuvable : le dossier n'en aura pas.")), {source}));
        return;
    }
    // The copy is named "logo" with the source's last extension in lower case: "Brand.PNG" becomes
    // "logo.png", and a name without extension becomes plain "logo".
    const QString suffixe = QFileInfo(source).suffix().toLower();
    const QString cible =
        QDir(Etat().Dossier).filePath(QStringLiteral("logo") + (suffixe.isEmpty() ? QString() : u'.' + suffixe));
    // The read is capped at PlafondFichierEdition, and the whole content is held in memory before
    // the target is written.
    const TxLectureBornee logo = LireFichierBorne(source, PlafondFichierEdition);
    QString raison;
    if (!logo.Lu() || !EcrireFichierPartage(cible, logo.Octets, raison))
        throw EZov(Format(Traduire(QStringLiteral("Le logo %s n'a pas pu être copié vers %s.")), {source, cible}));
    Journaliser(Traduire(QStringLiteral("Logo du dossier posé.")));
}

void TxJeuExemple::PoserPreferences(const QJsonObject& jeu)
{
    const TxObjetJson p = JsonObjet(jeu, QStringLiteral("preferences"));
    // Nothing is written or logged when the section is absent or empty. Preferences that the
    // section does not name keep their value.
    if (!p || p->isEmpty())
        return;
    // QJsonObject walks its keys sorted; the result is the same.
    for (auto it = p->constBegin(); it != p->constEnd(); ++it)
        TxPreferences::Ecrire(it.key(), TexteJson(it.value()));
    Journaliser(Format(Traduire(QStringLiteral("Préférences du dossier : %d")), {int(p->size())}));
}

void TxJeuExemple::PoserMoyensPaiement(const QJsonObject& jeu)
{
    // The software's means, tied to the bank or cash box that receives them.
    JournaliserNombre(QStringLiteral("Moyens de paiement rattachés : %d"), JsonPourChaque(jeu, QStringLiteral("moyens_paiement"), [](const QJsonObject& e) {
                          TxMoyenPaiement m = TxMoyensPaiement::Lire(JsonTexte(e, QStringLiteral("code")));
                          // Existing means are only linked, never created: an unknown code is
                          // skipped and, by returning false, reported as not handled.
                          if (!m.Existant)
                              return false;
                          // An unknown bank code throws and ends the play. A blank one gives 0,
                          // which replaces the link the means had.
                          m.IdBanque = Reference(QStringLiteral("BQE"), JsonTexte(e, QStringLiteral("banque")), true);
                          TxMoyensPaiement::Enregistrer(m);
                          return true;
                      }));
}

// Each section follows one pattern: a code already present is left untouched and returns false;
// otherwise a record from Nouveau is filled, saved and returns true. The result of JsonPourChaque
// is the number logged.
void TxJeuExemple::PoserParametres(const QJsonObject& jeu)
{
    const auto code = [](const QJsonObject& e) { return JsonTexte(e, QStringLiteral("code")); };
    const auto libelle = [](const QJsonObject& e) { return JsonTexte(e, QStringLiteral("libelle")); };

    JournaliserNombre(QStringLiteral("Unités de mesure : %d"), JsonPourChaque(jeu, QStringLiteral("unites"), [&](const QJsonObject& e) {
                          if (TxUnitesMesure::Existe(code(e)))
                              return false;
                          TxUniteMesure u = TxUnitesMesure::Nouveau();
                          u.Code = code(e);
                          u.Libelle = libelle(e);
                          u.Decimales = JsonEntier(e, QStringLiteral("decimales"), 2);
                          u.CodeNorme = JsonTexte(e, QStringLiteral("norme"));
                          TxUnitesMesure::Enregistrer(u);
                          return true;
                      }));
    JournaliserNombre(QStringLiteral("Modes de règlement : %d"),
                      JsonPourChaque(jeu, QStringLiteral("modes_reglement"), [&](const QJsonObject& e) {
                          if (TxModesReglement::Existe(code(e)))
                              return false;
                          TxModeReglement m = TxModesReglement::Nouveau();
                          m.Code = code(e);
                          m.Libelle = libelle(e);
                          m.NbJours = JsonEntier(e, QStringLiteral("jours"), 0);
                          m.FinDeMois = JsonBooleen(e, QStringLiteral("fin_de_mois"), false);
                          m.JourPaiement = JsonEntier(e, QStringLiteral("jour_paiement"), 0);
                          m.MoyenNorme = JsonTexte(e, QStringLiteral("moyen"));
                          m.Actif = true;
                          m.Lignes.clear(); // the save makes one line of 100 %
                          TxModesReglement::Enregistrer(m);
                          return true;
                      }));
    // Placed before the price types, whose "arrondi" key names a rounding policy, so a type can
    // name one defined in the same set.
    JournaliserNombre(QStringLiteral("Politiques d'arrondi : %d"), JsonPourChaque(jeu, QStringLiteral("arrondis"), [&](const QJsonObject& e) {
                          if (TxPolitiquesArrondi::Existe(code(e)))
                              return false;
                          TxPolitiqueArrondi a = TxPolitiquesArrondi::Nouveau();
                          a.Code = code(e);
                          a.Libelle = libelle(e);
                          a.Pas = JsonMonnaie(e, QStringLiteral("pas"), Monnaie::DepuisUnites(100));
                          a.Mode = JsonTexte(e, QStringLiteral("mode"), QStringLiteral("PROCHE"));
                          TxPolitiquesArrondi::Enregistrer(a);
                          return true;
                      }));
    JournaliserNombre(QStringLiteral("Types de tarif : %d"), JsonPourChaque(jeu, QStringLiteral("types_tarif"), [&](const QJsonObject& e) {
                          if (TxTypesTarif::Existe(code(e)))
                              return false;
                          TxTypeTarif t = TxTypesTarif::Nouveau();
                          t.Code = code(e);
                          t.Libelle = libelle(e);
                          t.Ordre = JsonEntier(e, QStringLiteral("ordre"), 9);
                          t.Ttc = JsonBooleen(e, QStringLiteral("ttc"), false);
                          // Currency and rounding fall back to what Nouveau put in the record, not
                          // to a constant written here.
                          t.Devise = JsonTexte(e, QStringLiteral("devise"), t.Devise);
                          t.Arrondi = JsonTexte(e, QStringLiteral("arrondi"), t.Arrondi);
                          t.Actif = true;
                          TxTypesTarif::Enregistrer(t);
                          return true;
                      }));
    JournaliserNombre(QStringLiteral("États de suivi : %d"), JsonPourChaque(jeu, QStringLiteral("etats_suivi"), [&](const QJsonObject& e) {
                          if (TxEtatsSuivi::CodePris(code(e), 0))
                              return false;
                          TxEtatSuivi s = TxEtatsSuivi::Nouveau();
                          s.Code = code(e);
                          s.Libelle = libelle(e);
                          s.Ordre = JsonEntier(e, QStringLiteral("ordre"), 9);
                          s.BloqueTransfert = JsonBooleen(e, QStringLiteral("bloque_transfert"), false);
                          s.Actif = true;
                          TxEtatsSuivi::Enregistrer(s);
                          return true;
                      }));
    JournaliserNombre(QStringLiteral("Périodicités : %d"), JsonPourChaque(jeu, QStringLiteral("periodicites"), [&](const QJsonObject& e) {
                          if (TxPeriodicites::CodePris(code(e), 0))
                              return false;
                          TxPeriodicite p = TxPeriodicites::Nouveau();
                          p.Code = code(e);
                          p.Libelle = libelle(e);
                          p.Famille = JsonTexte(e, QStringLiteral("famille"), QStringLiteral("MOIS"));
                          p.Intervalle = JsonEntier(e, QStringLiteral("intervalle"), 1);
                          p.JourMois = JsonEntier(e, QStringLiteral("jour_mois"), 1);
                          p.Actif = true;
                          TxPeriodicites::Enregistrer(p);
                          return true;
                      }));
    JournaliserNombre(QStringLiteral("Classeurs : %d"), JsonPourChaque(jeu, QStringLiteral("classeurs"), [&](const QJsonObject& e) {
                          if (TxClasseurs::CodePris(code(e), 0))
                              return false;
                          TxClasseur c = TxClasseurs::Nouveau();
                          c.Code = code(e);
                          c.Libelle = libelle(e);
                          c.Actif = true;
                          // Noted at once, because IndexerReferences ran before this row existed.
                          // A folder skipped above was already indexed there, so both kinds can be
                          // cited under "CLS".
                          NoterReference(QStringLiteral("CLS"), c.Code, TxClasseurs::Enregistrer(c));
                          return true;
                      }));
    JournaliserNombre(QStringLiteral("Secteurs géographiques : %d"), JsonPourChaque(jeu, QStringLiteral("secteurs"), [&](const QJsonObject& e) {
                          if (TxSecteursGeo::Existe(code(e)))
                              return false;
                          TxSecteurGeo s = TxSecteursGeo::Nouveau();
                          s.Code = code(e);
                          s.Libelle = libelle(e);
                          TxSecteursGeo::Enregistrer(s);
                          return true;
                      }));
}

} // namespace zov
