/*
 * Turns the single FE_PLATEFORME row into settings, and those settings into a ready connector or
 * none. Lire fills a TxReglagesPlateforme, Ouvrir picks the connector its code and access mode
 * call for, and PartagerAcces hands that connector an access token kept from earlier work.
 * Enregistrer, RelierParAccord and Delier change the row; Tester, PoserReleve and the token
 * renewal write to it without counting as an edit of the settings. State shared between threads is
 * held in function-local statics behind two mutexes, one for the test client identifiers and one
 * for the access tokens.
 */
#include "einvoice/Plateformes.h"

#include "core/SecretsDossier.h"
#include "core/Connexion.h"
#include "core/Langue.h"
#include "einvoice/Afnor.h"
#include "einvoice/JournalPlateforme.h"
#include "einvoice/SuperPdp.h"

#include <QCryptographicHash>
#include <QHash>

#include <chrono>
#include <mutex>

namespace zov {

namespace {

// Guards both identifiers below together, so that a reader cannot see one replaced and the other
// still old.
std::mutex& VerrouClients()
{
    static std::mutex v;
    return v;
}
QString& ClientProductionEssai()
{
    static QString c;
    return c;
}
QString& ClientBacASableEssai()
{
    static QString c;
    return c;
}

// An absent key gives the empty default and the trim makes a value of blanks the same, so callers
// need test for emptiness alone.
QString ReglageConfig(const QString& cle)
{
    return TxConnexion::LireReglageDans(TxConnexion::CheminConfig(), QString(), QStringLiteral("Plateforme"), cle, QString()).trimmed();
}

QVariant TexteOuNul(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// Writes that are not an edit of the settings keep the row version: a
// renewal or a reading of events never fails a save opened before them.
void SansVersion(TxConnexion& c, const std::function<void()>& travail)
{
    // The variable belongs to the current transaction, so this must run inside the transaction
    // that does the writes. The earlier value is kept because a surrounding piece of work may
    // already have set it.
    auto lire = c.Requete(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_TRANSACTION', 'ZOV_SANS_VERSION') FROM RDB$DATABASE"));
    lire->Ouvrir();
    const QVariant avant = lire->Champ(0).Valeur();
    lire->Fermer();
    const auto poser = [&](const QVariant& v) {
        // RDB$SET_CONTEXT is a function, so it takes effect when a SELECT that calls it is run;
        // the result itself is of no interest. The cast gives the parameter a declared type.
        auto q = c.Requete(QStringLiteral(
            "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_SANS_VERSION', CAST(? AS VARCHAR(255))) FROM RDB$DATABASE"));
        q->Lier(0, v);
        q->Ouvrir();
        q->Fermer();
    };
    poser(QStringLiteral("1"));
    travail();
    // Puts back what was there before, so later writes of the same transaction are treated as they
    // would have been. A NULL removes the variable.
    poser(avant);
}

void Journal(const QString& texte) { JournaliserPlateforme(texte); }

} // namespace

bool TxReglagesPlateforme::EstApi() const { return Code == QLatin1String("SUPERPDP") || Code == QLatin1String("AFNOR"); }

// The one-click link needs a stored refresh token, the other modes an identifier and a stored
// secret. ASecret comes from the row, so a secret just typed into Secret does not count until it
// is saved and read again.
bool TxReglagesPlateforme::EnService() const
{
    if (!EnvoieParApi())
        return false;
    return EstAccord() ? Relie : !ClientId.isEmpty() && ASecret;
}

// Empty for a deposit by hand; an AFNOR platform without a name gets a generic wording, so
// messages still read well.
QString TxReglagesPlateforme::NomPlateforme() const
{
    if (Code == QLatin1String("SUPERPDP"))
        return QStringLiteral("SUPER PDP");
    if (EstAfnor())
        return Nom.trimmed().isEmpty() ? Traduire(QStringLiteral("la plateforme")) : Nom.trimmed();
    return {};
}

// SUPERPDP in the sandbox with DepotALaMain set gives "SUPER PDP, bac à sable, factures déposées à
// la main". For a code without an API the flag is not looked at, since the first return already
// says that the deposit is by hand.
QString TxReglagesPlateforme::EnClair() const
{
    QString t;
    if (!EstApi())
        return Traduire(QStringLiteral("dépôt à la main"));
    if (EstAfnor())
        t = Traduire(EstBacASable() ? QStringLiteral("%1 par l'API AFNOR, bac à sable") : QStringLiteral("%1 par l'API AFNOR, production"))
                .arg(NomPlateforme());
    else if (EstAccord())
        t = Traduire(EstBacASable() ? QStringLiteral("SUPER PDP par l'accord en un clic, bac à sable")
                                    : QStringLiteral("SUPER PDP par l'accord en un clic, production"));
    else
        t = Traduire(EstBacASable() ? QStringLiteral("SUPER PDP, bac à sable") : QStringLiteral("SUPER PDP, production"));
    if (DepotALaMain)
        t = Traduire(QStringLiteral("%1, factures déposées à la main")).arg(t);
    return t;
}

QVector<TxPlateformeAfnorConnue> PlateformesAfnorConnues()
{
    const QString b = TxPlateformes::AdresseSuperPdp();
    return {{QStringLiteral("SUPER PDP"), b + QStringLiteral("/afnor-flow"), b + QStringLiteral("/afnor-directory"),
             b + QStringLiteral("/oauth2/token")}};
}

// The whole address must match, apart from case and outer blanks: one more "/" at the end makes
// the platform unknown, and the answer is then empty.
QString NomPlateformeAfnorConnue(const QString& urlFlux)
{
    for (const TxPlateformeAfnorConnue& p : PlateformesAfnorConnues())
        if (p.UrlFlux.compare(urlFlux.trimmed(), Qt::CaseInsensitive) == 0)
            return p.Nom;
    return {};
}

void TxCoffreDossier::Renouveler(const std::function<QString(const QString&)>& renouveler)
{
    TxConnexion& c = Connexion();
    fb::Transaction t(c.Attachement(), false, 60);
    t.Demarrer();
    try {
        {
            // This transaction is not the caller's, so the variable must be set here as well;
            // otherwise the update below would count as an edit of the settings.
            TxRequete contexte(c, t, QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_SANS_VERSION', '1') FROM RDB$DATABASE"));
            contexte.Ouvrir();
            contexte.Fermer();
        }
        QString stocke;
        {
            // The lock is held from this read to the commit, across the call to the platform.
            // Reading without it would let two workstations present the same token, which the
            // first renewal retires.
            TxRequete q(c, t, QStringLiteral("SELECT MDP_JETON_CHIFFRE FROM FE_PLATEFORME WHERE ID = 1 WITH LOCK"));
            if (q.Ouvrir())
                stocke = q.Champ(0).Texte().trimmed();
            q.Fermer();
        }
        // The function gets an empty text when no token is stored. If it raises, the update is not
        // reached and the row keeps its token.
        const QString nouveau = renouveler(stocke.isEmpty() ? QString() : Dechiffrer(stocke, TxPlateformes::PlaceJeton()));
        TxRequete maj(c, t, QStringLiteral("UPDATE FE_PLATEFORME SET MDP_JETON_CHIFFRE = ? WHERE ID = 1"));
        maj.Lier(0, Chiffrer(nouveau, TxPlateformes::PlaceJeton()));
        maj.Executer();
        // Committed as soon as the new token is written, because the old one is no longer of use
        // once the platform has answered.
        t.Valider();
    } catch (...) {
        // A failure of the rollback is swallowed so that the caller receives the first error, the
        // one that explains what went wrong.
        try {
            if (t.EstActive())
                t.Annuler();
        } catch (...) {
        }
        throw;
    }
    Journal(QStringLiteral("accès renouvelé, jeton de renouvellement remplacé"));
}

namespace TxPlateformes {

TxPlaceSecret PlaceSecret()
{
    return {QStringLiteral("FE_PLATEFORME"), QStringLiteral("MDP_SECRET_CHIFFRE"), QStringLiteral("ID"), QStringLiteral("1")};
}

TxPlaceSecret PlaceJeton()
{
    return {QStringLiteral("FE_PLATEFORME"), QStringLiteral("MDP_JETON_CHIFFRE"), QStringLiteral("ID"), QStringLiteral("1")};
}

QString AdresseSuperPdp() { return AdresseApiSuperPdp(); }

void DefinirClientsAccord(const QString& production, const QString& bacASable)
{
    std::lock_guard<std::mutex> v(VerrouClients());
    ClientProductionEssai() = production;
    ClientBacASableEssai() = bacASable;
}

QString ClientAccord(const QString& environnement)
{
    // Every value other than PRODUCTION is treated as the sandbox.
    const bool production = environnement == QLatin1String("PRODUCTION");
    {
        std::lock_guard<std::mutex> v(VerrouClients());
        // One identifier set is enough to put the configuration aside for both environments: with
        // "abc" for production and nothing for the sandbox, the sandbox gives an empty text, not
        // the configured value.
        if (!ClientProductionEssai().isEmpty() || !ClientBacASableEssai().isEmpty())
            return production ? ClientProductionEssai() : ClientBacASableEssai();
    }
    return ReglageConfig(production ? QStringLiteral("ClientProduction") : QStringLiteral("ClientBacASable"));
}

TxReglagesPlateforme Lire()
{
    TxReglagesPlateforme r;
    // Fields are read by position below, so a column added in the middle shifts the numbers after
    // it. The refresh token is not fetched: the query returns just whether there is one.
    auto q = Connexion().RequeteGardee(QStringLiteral(
        "SELECT CODE, ENVIRONNEMENT, MODE_ACCES, CLIENT_ID, MDP_SECRET_CHIFFRE, ENTREPRISE, "
        " DERNIER_EVENEMENT, RELEVE_LE, VERSION_LIGNE, NOM, URL_FLUX, URL_ANNUAIRE, URL_JETON, "
        " CASE WHEN COALESCE(MDP_JETON_CHIFFRE, '') <> '' THEN 1 ELSE 0 END, RELIE_LE, "
        " CASE WHEN DEPOT_A_LA_MAIN THEN 1 ELSE 0 END FROM FE_PLATEFORME WHERE ID = 1"));
    // Without the row, the defaults of the structure stand, which means a deposit by hand.
    if (!q->Ouvrir())
        return r;
    r.Code = q->Champ(0).Texte().trimmed();
    r.Environnement = q->Champ(1).Texte().trimmed();
    r.ModeAcces = q->Champ(2).Texte().trimmed();
    r.ClientId = q->Champ(3).Texte().trimmed();
    const QString secret = q->Champ(4).Texte().trimmed();
    // Set from the stored text before deciphering, so it tells whether a secret is kept, whatever
    // the reading below gives.
    r.ASecret = !secret.isEmpty();
    r.Entreprise = q->Champ(5).Texte().trimmed();
    r.DernierEvenement = q->Champ(6).Entier64();
    r.ReleveLe = q->Champ(7).Date();
    r.VersionLigne = q->Champ(8).Entier();
    r.Nom = q->Champ(9).Texte().trimmed();
    r.UrlFlux = q->Champ(10).Texte().trimmed();
    r.UrlAnnuaire = q->Champ(11).Texte().trimmed();
    r.UrlJeton = q->Champ(12).Texte().trimmed();
    r.Relie = q->Champ(13).Entier() == 1;
    r.RelieLe = q->Champ(14).Date();
    r.DepotALaMain = q->Champ(15).Entier() == 1;
    q->Fermer();
    if (r.ASecret)
        r.Secret = LireSecretDossier(Connexion(), PlaceSecret(), secret);
    return r;
}

void Enregistrer(const TxReglagesPlateforme& n)
{
    TxConnexion& c = Connexion();
    // The comparison with the stored row and the update share one transaction.
    c.DansTransaction([&] {
        const TxReglagesPlateforme s = Lire();
        // An event marker has a meaning only on the platform that gave it, so it restarts when the
        // code changes, or when an AFNOR platform gets another flow address.
        const bool repart = s.Code != n.Code
            || (n.EstAfnor() && s.UrlFlux.compare(n.UrlFlux.trimmed(), Qt::CaseInsensitive) != 0);
        // The refresh token was granted for one mode, platform and environment. Going from sandbox
        // to production while staying in one-click mode therefore drops it too, and the dossier
        // must be linked again.
        const bool delie = s.EstAccord()
            && (n.ModeAcces != QLatin1String("AUTORISATION") || n.Code != QLatin1String("SUPERPDP")
                || n.Environnement != s.Environnement);
        QString sql = QStringLiteral(
            "UPDATE FE_PLATEFORME SET CODE = :C, ENVIRONNEMENT = :E, MODE_ACCES = :M, CLIENT_ID = :I, NOM = :N, "
            "URL_FLUX = :UF, URL_ANNUAIRE = :UA, URL_JETON = :UJ, DEPOT_A_LA_MAIN = :DM");
        // With no new secret the column stays out of the statement, so the stored one survives a
        // save from a form that left it blank.
        if (!n.Secret.trimmed().isEmpty())
            sql += QStringLiteral(", MDP_SECRET_CHIFFRE = :S");
        if (repart)
            sql += QStringLiteral(", DERNIER_EVENEMENT = :R");
        if (delie)
            sql += QStringLiteral(", MDP_JETON_CHIFFRE = NULL, RELIE_LE = NULL");
        sql += QStringLiteral(" WHERE ID = 1 AND VERSION_LIGNE = :V");
        auto q = c.Requete(sql);
        q->Lier(QStringLiteral("C"), n.Code);
        q->Lier(QStringLiteral("E"), n.Environnement);
        q->Lier(QStringLiteral("M"), n.ModeAcces.trimmed().isEmpty() ? QStringLiteral("IDENTIFIANTS") : n.ModeAcces);
        q->Lier(QStringLiteral("I"), n.ClientId.trimmed());
        q->Lier(QStringLiteral("DM"), n.EstApi() && n.DepotALaMain);
        const bool afnor = n.EstAfnor();
        // Name and addresses are cut to 60 and 250 characters, and set to NULL for the other
        // platforms so that no old AFNOR address lingers.
        q->Lier(QStringLiteral("N"), afnor ? QVariant(n.Nom.trimmed().left(60)) : QVariant());
        q->Lier(QStringLiteral("UF"), afnor ? QVariant(n.UrlFlux.trimmed().left(250)) : QVariant());
        q->Lier(QStringLiteral("UA"), afnor ? QVariant(n.UrlAnnuaire.trimmed().left(250)) : QVariant());
        q->Lier(QStringLiteral("UJ"), afnor ? QVariant(n.UrlJeton.trimmed().left(250)) : QVariant());
        // The tests on the secret and on repart must stay the same as those that built the
        // statement, since a parameter is bound only if the text names it.
        if (!n.Secret.trimmed().isEmpty())
            q->Lier(QStringLiteral("S"), Chiffrer(n.Secret.trimmed(), PlaceSecret()));
        // An AFNOR marker is made from a time, one hour (3600 s) back: a save at 10:00 UTC starts
        // from 09:00. The other platforms start from 0.
        if (repart)
            q->Lier(QStringLiteral("R"),
                    afnor ? qlonglong(RepereAfnor(QDateTime::currentDateTimeUtc().addSecs(-3600))) : qlonglong(0));
        q->Lier(QStringLiteral("V"), n.VersionLigne);
        // No row matches when VERSION_LIGNE is no longer the one read with the settings. Raising
        // inside the transaction makes the save fail as a whole.
        if (q->Executer() == 0)
            throw EZov(Traduire(QStringLiteral("Les réglages de la plateforme ont été modifiés par un autre poste depuis leur "
                                               "ouverture : rouvrez-les avant d'enregistrer.")));
    });
}

namespace {

// The access tokens of the dossiers' connectors, in memory only: each
// connector opened for a piece of work takes the one still valid for the
// same dossier, platform and credentials instead of asking the platform for
// a new one at each deposit.
struct TxAccesGarde {
    QString Acces;
    // On the steady clock, so a change of the machine's date neither prolongs nor shortens a
    // token.
    std::chrono::steady_clock::time_point Jusqua;
};

std::mutex& VerrouAcces()
{
    static std::mutex m;
    return m;
}

QHash<QByteArray, TxAccesGarde>& AccesGardes()
{
    static QHash<QByteArray, TxAccesGarde> h;
    return h;
}

// Whatever decides which token is right goes into the key: the database, the platform, the
// credentials, and the moment of linking. A new link or a changed secret thus gives another key,
// and the old token is not found again.
QByteArray CleAcces(const TxReglagesPlateforme& r, const QString& adresse)
{
    const TxParamsConnexion& b = Connexion().Params();
    const QStringList parts = {b.Serveur, QString::number(b.Port), b.Chemin, r.Code, r.ModeAcces, r.Environnement, r.ClientId,
                               r.RelieLe.VersDateHeure().toString(Qt::ISODateWithMs), adresse, r.UrlFlux, r.UrlJeton, r.Secret};
    // The zero character keeps neighbours apart, so "ab" then "c" differs from "a" then "bc".
    // Hashing keeps the secret out of the map's keys.
    return QCryptographicHash::hash(parts.join(QChar(0)).toUtf8(), QCryptographicHash::Sha256);
}

// Gives the connector the token kept under this key, if there is one, then has it report the
// tokens it obtains later. The guard is set once the lock is released: it takes the same mutex,
// which a thread cannot lock twice.
void PartagerAcces(TxPlateformeHttp& p, const QByteArray& cle)
{
    {
        std::lock_guard<std::mutex> v(VerrouAcces());
        const auto it = AccesGardes().constFind(cle);
        if (it != AccesGardes().constEnd())
            p.ReprendreAcces(it->Acces, it->Jusqua);
    }
    // The key is captured by value because the connector outlives this call. An empty token means
    // a refusal, and removing the entry stops the next connector from trying the refused token
    // again.
    p.DefinirGardeJeton([cle](const QString& acces, std::chrono::steady_clock::time_point jusqua) {
        std::lock_guard<std::mutex> v(VerrouAcces());
        if (acces.isEmpty())
            AccesGardes().remove(cle);
        else
            AccesGardes().insert(cle, {acces, jusqua});
    });
}

} // namespace

// Connectors already open keep their own copy, and may add an entry again when they next obtain a
// token.
void OublierAcces()
{
    std::lock_guard<std::mutex> v(VerrouAcces());
    AccesGardes().clear();
}

// DepotALaMain is not considered here: a platform with an API gets its connector even when
// invoices are deposited by hand. Null comes back for the remaining codes, such as MANUEL.
std::unique_ptr<TxPlateformeFe> Ouvrir(const TxReglagesPlateforme& r)
{
    std::unique_ptr<TxPlateformeHttp> p;
    // Must come before the test on the code, as the one-click mode also has the code SUPERPDP and
    // would otherwise be opened with a secret.
    if (r.EstAccord()) {
        if (!r.Relie)
            throw EPlateformeFe(
                Traduire(QStringLiteral("Le dossier n'est pas encore relié à SUPER PDP : « Plateforme… », puis « Relier à SUPER PDP… ».")));
        p = TxSuperPdp::CreerAccord(r.ClientId, std::make_unique<TxCoffreDossier>(), AdresseSuperPdp());
    } else if (r.Code == QLatin1String("SUPERPDP")) {
        p = std::make_unique<TxSuperPdp>(r.ClientId, r.Secret, AdresseSuperPdp());
    } else if (r.EstAfnor()) {
        p = std::make_unique<TxApiAfnor>(r.NomPlateforme(), r.UrlFlux, r.UrlAnnuaire, r.UrlJeton, r.ClientId, r.Secret, r.EstBacASable());
    } else {
        return nullptr;
    }
    p->DefinirJournal(Journal);
    // The key takes the address the connector really talks to, the flow address for AFNOR and the
    // API base otherwise.
    PartagerAcces(*p, CleAcces(r, r.EstAfnor() ? r.UrlFlux : AdresseSuperPdp()));
    return p;
}

std::unique_ptr<TxPlateformeFe> OuvrirDossier() { return Ouvrir(Lire()); }

// Asks the platform for the company and checks that the credentials belong to the environment
// chosen. A mismatch raises before the database is touched, and the connector is released before
// the transaction starts.
QString Tester(const TxReglagesPlateforme& r)
{
    QString entreprise;
    {
        std::unique_ptr<TxPlateformeFe> p = Ouvrir(r);
        if (!p)
            return Traduire(QStringLiteral("Dépôt à la main : rien à tester."));
        entreprise = p->Entreprise();
        const bool bac = p->EstBacASable();
        if (bac && !r.EstBacASable())
            throw EPlateformeFe(Traduire(QStringLiteral(
                "Ces identifiants sont ceux d'une application du bac à sable, et les réglages disent Production : choisissez "
                "Bac à sable, ou les identifiants de votre application de production.")));
        if (!bac && r.EstBacASable())
            throw EPlateformeFe(Traduire(QStringLiteral(
                "Ces identifiants sont ceux d'une application de production, et les réglages disent Bac à sable : choisissez "
                "Production, ou les identifiants de votre application du bac à sable.")));
    }
    TxConnexion& c = Connexion();
    c.DansTransaction([&] {
        // The name is cut to 200 characters for the column, while the caller gets it whole.
        // Testing from an open settings form does not make its later save fail.
        SansVersion(c, [&] { c.Executer(QStringLiteral("UPDATE FE_PLATEFORME SET ENTREPRISE = ? WHERE ID = 1"), {entreprise.left(200)}); });
    });
    return entreprise;
}

void PoserReleve(int64_t repere)
{
    TxConnexion& c = Connexion();
    c.DansTransaction([&] {
        SansVersion(c, [&] {
            // With 120 stored, 90 changes nothing, 150 moves the marker, and 120 again just
            // refreshes RELEVE_LE, which is why the test is "<=" and not "<".
            c.Executer(QStringLiteral("UPDATE FE_PLATEFORME SET DERNIER_EVENEMENT = ?, RELEVE_LE = CURRENT_TIMESTAMP "
                                      "WHERE ID = 1 AND DERNIER_EVENEMENT <= ?"),
                       {qlonglong(repere), qlonglong(repere)});
        });
    });
}

TxDemandeAccord DemandeAccord(const QString& environnement, bool emissionSeule)
{
    TxDemandeAccord d;
    d.ClientId = ClientAccord(environnement);
    if (d.ClientId.isEmpty())
        throw EPlateformeFe(Traduire(QStringLiteral(
            "L'accord en un clic n'est pas encore ouvert en production : reliez le dossier par l'identifiant et le secret de "
            "votre application SUPER PDP.")));
    d.UrlAutorisation = AdresseSuperPdp() + QStringLiteral("/oauth2/authorize");
    d.UrlJeton = AdresseSuperPdp() + QStringLiteral("/oauth2/token");
    d.EmissionSeule = emissionSeule;
    d.NomLogiciel = QStringLiteral("Zov Rorade");
    auto q = Connexion().Requete(QStringLiteral("SELECT FIRST 1 EMAIL, SIRET FROM SOCIETES"));
    QString siret;
    if (q->Ouvrir()) {
        d.Courriel = q->Champ(0).Texte().trimmed();
        // A SIRET may be stored with spaces; they must go before its length is tested and its
        // start is cut.
        siret = q->Champ(1).Texte().remove(u' ');
    }
    q->Fermer();
    // The SIREN is the first nine digits of the SIRET: "123 456 789 00012" gives "123456789". A
    // shorter number, or the sandbox, leaves the company number out of the request.
    if (environnement == QLatin1String("PRODUCTION") && siret.size() > 8) {
        d.NumeroEntreprise = siret.left(9);
        d.SchemaNumero = QStringLiteral("fr_siren");
    }
    return d;
}

// Exchanges the authorization for tokens, checks with them which company and environment were
// linked, and only then writes the row. Until that last step the refresh token lives in a memory
// vault, so a failure leaves the stored settings as they were.
QString RelierParAccord(TxAttenteAccord& attente, const QString& environnement)
{
    const QString client = ClientAccord(environnement);
    Journal(QStringLiteral("accord reçu sur le port %1 : échange contre les jetons").arg(attente.Port()));
    TxJetonsAccord jetons;
    try {
        jetons = attente.Conclure();
    } catch (const std::exception& e) {
        Journal(QStringLiteral("échange refusé : ") + MessageDe(e));
        throw;
    }
    auto coffre = std::make_unique<TxCoffreMemoire>(jetons.Renouvellement);
    // The connector takes ownership of the vault just below, so this pointer is good only while
    // the connector lives.
    TxCoffreMemoire* memoire = coffre.get();
    QString entreprise;
    bool bac = false;
    QString jeton;
    {
        std::unique_ptr<TxSuperPdp> p = TxSuperPdp::CreerAccord(client, std::move(coffre), AdresseSuperPdp());
        p->DefinirJournal(Journal);
        p->PoserAcces(jetons.Acces, jetons.DureeAcces);
        entreprise = p->Entreprise();
        bac = p->EstBacASable();
        // Read from the vault and not from jetons, because a renewal during the calls above would
        // have replaced the first token. It must be done before the block ends and destroys the
        // vault.
        jeton = memoire->Jeton();
    }
    if (bac != (environnement == QLatin1String("BAC_A_SABLE"))) {
        // The authorization is withdrawn at the platform, since its token is about to be dropped
        // without being stored.
        RevoquerJeton(AdresseSuperPdp() + QStringLiteral("/oauth2/revoke"), client, jeton);
        Journal(QStringLiteral("accord d'un autre environnement, retiré : ") + entreprise);
        throw EPlateformeFe(Traduire(QStringLiteral("L'accord a été donné pour %1, qui n'est pas de l'environnement choisi dans "
                                                    "les réglages : rien n'est enregistré."))
                                .arg(entreprise));
    }
    TxConnexion& c = Connexion();
    c.DansTransaction([&] {
        const TxReglagesPlateforme s = Lire();
        QString sql = QStringLiteral(
            "UPDATE FE_PLATEFORME SET CODE = ?, ENVIRONNEMENT = ?, MODE_ACCES = ?, CLIENT_ID = ?, MDP_JETON_CHIFFRE = ?, "
            "ENTREPRISE = ?, NOM = NULL, URL_FLUX = NULL, URL_ANNUAIRE = NULL, URL_JETON = NULL, RELIE_LE = CURRENT_TIMESTAMP");
        // Linking again on the same platform keeps the event marker; coming from another one
        // restarts it at 0.
        if (s.Code != QLatin1String("SUPERPDP"))
            sql += QStringLiteral(", DERNIER_EVENEMENT = 0");
        sql += QStringLiteral(" WHERE ID = 1");
        c.Executer(sql, {QStringLiteral("SUPERPDP"), environnement, QStringLiteral("AUTORISATION"), client, Chiffrer(jeton, PlaceJeton()),
                         entreprise.left(200)});
    });
    Journal(QStringLiteral("relié : ") + entreprise);
    return entreprise;
}

// The stored token is sent for revocation before the row is cleared, as it could not be read
// afterwards. The code and access mode stay, so Ouvrir then raises its message asking to link the
// dossier.
void Delier()
{
    OublierAcces();
    const TxReglagesPlateforme r = Lire();
    // Read on its own because Lire reports just whether a token exists.
    const QString stocke = Connexion().ScalaireChaine(QStringLiteral("SELECT MDP_JETON_CHIFFRE FROM FE_PLATEFORME WHERE ID = 1"), {}, QString()).trimmed();
    RevoquerJeton(AdresseSuperPdp() + QStringLiteral("/oauth2/revoke"), r.ClientId, stocke.isEmpty() ? QString() : Dechiffrer(stocke, PlaceJeton()));
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("UPDATE FE_PLATEFORME SET MDP_JETON_CHIFFRE = NULL, ENTREPRISE = NULL, RELIE_LE = NULL WHERE ID = 1"));
    });
    Journal(QStringLiteral("accord retiré"));
}

} // namespace TxPlateformes

} // namespace zov
