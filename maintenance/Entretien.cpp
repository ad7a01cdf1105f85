/*
 * Carries out the upkeep of a dossier's Firebird database: sweep, validation, index statistics,
 * forced writes and a sheet of facts about it. ServiceDe decides how the engine is reached,
 * through a named account or inside this process, and both the sweep and the validations rely on
 * that choice. VerifierAvantChangement is the strict check: it goes from the raw file to the
 * engine's validation and then to the counters, and records damage before raising. Verifier only
 * returns the engine's lines as text. Informations and Statistiques work on the current
 * connection, so the dossier concerned must be the open one.
 */
#include "maintenance/Entretien.h"
#include "core/Connexion.h"
#include "core/DossierAbime.h"
#include "core/Echecs.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/IdentitesDossier.h"
#include "core/Langue.h"
#include "core/StatistiquesIndex.h"
#include "core/TacheFond.h"
#include "platform/fb/Firebird.h"
#include "platform/fb/MoteurIsole.h"
#include "platform/fb/Partage.h"
#include "data/reference/Comptabilite.h"
#include "maintenance/MiseANiveau.h"
#include "maintenance/Sauvegardes.h"
#include "data/reference/Villes.h"
#include "platform/rtl/JournalErreurs.h"

#include <QStringList>

namespace zov {

namespace {

QString MessageCompte()
{
    return Traduire(QStringLiteral("L'entretien passe par le service Firebird, qui exige un compte nommé : renseignez Utilisateur "
                                   "et MotDePasse dans la section [Base] du fichier de configuration."));
}

// The value of "name=value" in a list of items separated by ";"; 0 when
// missing or not an integer.
int ValeurItem(const QStringList& items, const QString& nom)
{
    // The equals sign is part of the prefix, so asking for "corrigees" cannot match an item whose
    // name merely begins that way. In "corrigees=12;sans_compte_achat=3" it gives 12. The first
    // match decides, and items are not trimmed.
    const QString debut = nom + u'=';
    for (const QString& i : items) {
        if (!i.startsWith(debut))
            continue;
        bool ok = false;
        const int v = i.mid(debut.size()).toInt(&ok);
        return ok ? v : 0;
    }
    return 0;
}

// The label goes into Code and the value into Libelle, so a reader of the list from Informations
// must take them in that order.
void Ajouter(QVector<TxCodeLibelle>& l, const QString& libelle, const QString& valeur)
{
    TxCodeLibelle c;
    c.Code = libelle;
    c.Libelle = valeur;
    l << c;
}

} // namespace

namespace {

// An empty Hote in the result means the engine inside this process, and VerifierAvantChangement
// tests exactly that to choose its way of validating. A filled Hote always comes with an account
// name.
fb::ParametresService ServiceDe(const TxDossier& dossier, const TxParamsConnexion& p)
{
    fb::ParametresService s;
    s.Utilisateur = Rogner(p.Utilisateur);
    const QString hote = NormaliserServeur(dossier.Serveur);
    if (s.Utilisateur.isEmpty()) {
        // No account: only this machine's database, through the engine in this process.
        if (hote == QLatin1String("127.0.0.1"))
            return s;
        throw EZov(MessageCompte());
    }
    s.MotDePasse = p.MotDePasse;
    s.Bibliotheque = Rogner(p.ClientLib);
    s.Hote = hote;
    // Zero or a negative number stands for "not set" and gives Firebird's usual port.
    s.Port = dossier.Port > 0 ? dossier.Port : 3050;
    return s;
}

} // namespace

// Takes the account of the current connection. VerifierAvantChangement calls ServiceDe directly
// instead, because its caller supplies the parameters.
fb::ParametresService TxEntretien::PreparerService(const TxDossier& dossier)
{
    return ServiceDe(dossier, ConnexionCourante().Params());
}

void TxEntretien::Balayer(const TxDossier& dossier)
{
    fb::BalayerBase(PreparerService(dossier), Rogner(dossier.Chemin));
}

QString TxEntretien::Verifier(const TxDossier& dossier)
{
    if (!ConnexionCourante().EstOuverte())
        throw EZov(Traduire(QStringLiteral("La vérification en ligne passe par la connexion ouverte : ouvrez le dossier d'abord.")));
    const fb::ParametresService s = PreparerService(dossier);
    QStringList gardees;
    // Blank lines are dropped, so an empty result means the validation had nothing to report.
    for (const QString& l : fb::ValiderBase(s, Rogner(dossier.Chemin), 10))
        if (!l.trimmed().isEmpty())
            gardees << l.trimmed();
    return gardees.join(QStringLiteral("\r\n")).trimmed();
}

// Returning normally is the only sign that the dossier may be changed; every other outcome is an
// exception. Damage found by the validation or the counters is logged and marked on the path
// before EDossierAbime is raised. An interrupted validation raises an ordinary error and leaves no
// mark, as it proves nothing either way.
void TxEntretien::VerifierAvantChangement(const TxDossier& dossier, const TxParamsConnexion& params)
{
    const QString chemin = Rogner(dossier.Chemin);
    // Comes first so that a file already marked is refused without being read in full again.
    TxDossierAbime::RefuserSiMarque(chemin);
    const fb::ParametresService service = ServiceDe(dossier, params);
    // What the engine's validation does not read (the page and transaction
    // inventories, the generators, the pointer pages), and every other page
    // by itself, is read here first, in the file this workstation sees; then
    // its every table and index by the engine, in a child when it is this
    // machine's: a page that makes it fall takes down that child alone.
    if (TxDossierAbime::InspecterEntier(chemin, nullptr, true))
        throw EDossierAbime(chemin);
    QStringList lignes;
    try {
        // With a host, the service validates the file. Without one, a child process does it, so
        // that an engine brought down by a bad page does not take this program with it.
        if (!service.Hote.isEmpty()) {
            lignes = fb::ValiderBase(service, chemin, 10);
        } else {
            // This inner block only handles the case where the file is already open elsewhere. An
            // error it rethrows still reaches the outer handlers, so it can yet be recognised as
            // damage.
            try {
                lignes = fb::ValiderBaseIsolee(chemin, 10);
            } catch (const fb::EBase& e) {
                // This process's engine holds the file alone (it could not
                // join the workstation's): the validation is its own.
                if (!EstBaseOuverteAilleurs(e) || !fb::VerrousEnService().isEmpty())
                    throw;
                lignes = fb::ValiderBase(service, chemin, 10);
            }
        }
    } catch (const fb::EMoteurArrete& e) {
        // A stop that was asked for gives no verdict, so it must not mark the dossier. An engine
        // that stopped by itself while validating is taken as a sign of damage.
        if (e.Interrompu())
            throw EZov(PhraseAvecCause(Format(Traduire(QStringLiteral("La vérification du dossier %s s'est arrêtée avant sa fin")),
                                              {dossier.Code}),
                                       e));
        // This text goes to the log and the mark; the caller receives EDossierAbime, which is
        // built from the path.
        const QString brut = QStringLiteral("Validation en ligne de %1 : %2").arg(chemin, e.Message());
        JournaliserErreur(QString(), brut);
        TxDossierAbime::Marquer(chemin, brut);
        throw EchecExplique(EDossierAbime(chemin));
    } catch (const std::exception& e) {
        // Noter decides whether the error speaks of damage. If it does not, a refused login for
        // instance, the original exception goes on unchanged.
        if (TxDossierAbime::Noter(chemin, e))
            throw EchecExplique(EDossierAbime(chemin));
        throw;
    }
    // From here the validation has run and its lines are sorted into a verdict. Either branch that
    // finds something fills brut and falls through to the shared ending; the sound case returns
    // before it.
    const fb::BilanValidation bilan = fb::LireBilanValidation(lignes);
    QString brut;
    if (bilan.Abimee()) {
        brut = QStringLiteral("Validation en ligne de %1%2 :\n")
                   .arg(chemin, bilan.Interrompue ? QStringLiteral(", arrêtée par le moteur") : QString())
            + bilan.Constats.join(u'\n');
    } else {
        // Sound to the engine: its counters against the rows they number,
        // which only the engine reads.
        TxParamsConnexion p = params;
        // A connection of its own, opened on this dossier's path with the caller's parameters,
        // because the current connection may be closed or on another dossier.
        p.Chemin = chemin;
        TxConnexion c;
        c.Ouvrir(p);
        const QStringList compteurs = xCompteursImpossibles(c);
        // Closed before the verdict, so this connection is no longer on the file when the caller
        // starts its change or when the mark is set.
        c.Fermer();
        // The one normal exit: the pages, the engine's validation and the counters have all
        // passed.
        if (compteurs.isEmpty())
            return;
        brut = QStringLiteral("Compteurs de %1 :\n").arg(chemin) + compteurs.join(u'\n');
    }
    // Log and mark come before the exception, so the finding outlives a caller that swallows it,
    // and RefuserSiMarque has a mark to find next time.
    JournaliserErreur(QString(), brut);
    TxDossierAbime::Marquer(chemin, brut);
    throw EDossierAbime(chemin);
}

int32_t TxEntretien::Statistiques() { return RecalculerStatistiquesIndex(ConnexionCourante()); }

// The rows come out in display order. Some appear only when they have something to say: purchase
// accounts, third-party accounts filled in, empty or shared accounts. The database figures come
// from the current connection, while the code, name, path and last backup come from the dossier
// passed in.
QVector<TxCodeLibelle> TxEntretien::Informations(const TxDossier& dossier)
{
    TxConnexion& c = ConnexionCourante();
    QVector<TxCodeLibelle> l;
    Ajouter(l, Traduire(QStringLiteral("Dossier")), dossier.Code + QStringLiteral("  ") + dossier.Nom);
    Ajouter(l, Traduire(QStringLiteral("Base")),
            (Rogner(dossier.Serveur).isEmpty() ? QString() : Rogner(dossier.Serveur) + u':') + dossier.Chemin);
    {
        // Firebird freezes the monitoring tables at their first read in a transaction. A
        // transaction used for this query alone gives fresh figures at each call, and they agree
        // with one another.
        auto t = c.TransactionLecture();
        // A workstation is counted as a distinct address and process pair, so two connections from
        // one process count as one. The COALESCE calls matter: a null address or process would
        // make the whole concatenation null, and COUNT(DISTINCT) would skip it. System attachments
        // are left out of both counts.
        TxRequete q(c, *t,
                    QStringLiteral(
                        "SELECT D.MON$PAGE_SIZE AS TAILLE_PAGE, D.MON$PAGES AS PAGES, D.MON$ODS_MAJOR AS ODS_MAJ, "
                        "D.MON$ODS_MINOR AS ODS_MIN, D.MON$SWEEP_INTERVAL AS BALAYAGE, D.MON$OLDEST_TRANSACTION AS TX_ANCIENNE, "
                        "D.MON$NEXT_TRANSACTION AS TX_SUIVANTE, D.MON$FORCED_WRITES AS ECRITURES_FORCEES, "
                        "D.MON$CREATION_DATE AS CREEE_LE, "
                        "(SELECT COUNT(*) FROM MON$ATTACHMENTS A WHERE A.MON$SYSTEM_FLAG = 0) AS CONNEXIONS, "
                        "(SELECT COUNT(DISTINCT COALESCE(A.MON$REMOTE_ADDRESS, '') || '/' || COALESCE(A.MON$REMOTE_PID, 0)) "
                        "FROM MON$ATTACHMENTS A WHERE A.MON$SYSTEM_FLAG = 0) AS POSTES, "
                        "RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') AS MOTEUR FROM MON$DATABASE D"));
        if (q.Ouvrir()) {
            const qint64 taille = q[QStringLiteral("TAILLE_PAGE")].Entier64();
            const qint64 pages = q[QStringLiteral("PAGES")].Entier64();
            const qint64 ancienne = q[QStringLiteral("TX_ANCIENNE")].Entier64();
            const qint64 suivante = q[QStringLiteral("TX_SUIVANTE")].Entier64();
            const qint64 balayage = q[QStringLiteral("BALAYAGE")].Entier64();
            Ajouter(l, Traduire(QStringLiteral("Moteur Firebird")), q[QStringLiteral("MOTEUR")].Texte().trimmed());
            // Pages times page size, in units of 1048576 bytes: 12800 pages of 8192 bytes show
            // 100.0 with one decimal.
            Ajouter(l, Traduire(QStringLiteral("Taille")),
                    Format(Traduire(QStringLiteral("%s Mo (%d pages de %d octets)")),
                           {FormaterDecimales(double(pages) * double(taille) / 1048576.0, 1), pages, taille}));
            Ajouter(l, Traduire(QStringLiteral("Format (ODS)")),
                    QString::number(q[QStringLiteral("ODS_MAJ")].Entier64()) + u'.' +
                        QString::number(q[QStringLiteral("ODS_MIN")].Entier64()));
            Ajouter(l, Traduire(QStringLiteral("Créée le")),
                    q[QStringLiteral("CREEE_LE")].Date().VersDate().toString(QStringLiteral("dd/MM/yyyy")));
            // The gap is the next transaction minus the oldest: 1200 and 1500 give 300. A gap that
            // keeps growing means old transactions are holding back the cleaning of record
            // versions.
            Ajouter(l, Traduire(QStringLiteral("Transactions")),
                    Format(Traduire(QStringLiteral("la plus ancienne %d, la suivante %d : %d d'écart")),
                           {ancienne, suivante, suivante - ancienne}));
            // Firebird takes an interval of 0 as no automatic sweep, hence the separate wording.
            Ajouter(l, Traduire(QStringLiteral("Balayage automatique")),
                    balayage > 0 ? Format(Traduire(QStringLiteral("toutes les %d transactions")), {balayage})
                                 : Traduire(QStringLiteral("désactivé")));
            Ajouter(l, Traduire(QStringLiteral("Écritures forcées")),
                    q[QStringLiteral("ECRITURES_FORCEES")].Entier64() == 1 ? Traduire(QStringLiteral("oui"))
                                                                           : Traduire(QStringLiteral("non")));
            Ajouter(l, Traduire(QStringLiteral("Connexions en cours")),
                    Format(TraduirePluriel(QStringLiteral("%d, soit %d poste ; un poste en ouvre deux : la session et l'écoute du direct"),
                                           QStringLiteral("%d, soit %d postes ; un poste en ouvre deux : la session et l'écoute du direct"),
                                           int32_t(q[QStringLiteral("POSTES")].Entier64())),
                           {q[QStringLiteral("CONNEXIONS")].Entier64(), q[QStringLiteral("POSTES")].Entier64()}));
        }
        // The query is closed before the transaction it reads in is committed.
        q.Fermer();
        t->Valider();
    }
    DateHeure derniere;
    Ajouter(l, Traduire(QStringLiteral("Dernière sauvegarde")),
            TxSauvegardes::DerniereSauvegarde(dossier.Code, derniere)
                ? derniere.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                : Traduire(QStringLiteral("aucune dans le répertoire des sauvegardes")));
    const QString scripts = TxMiseANiveau::RepertoireScripts();
    Ajouter(l, Traduire(QStringLiteral("Scripts de mise à niveau")),
            scripts.isEmpty() ? Traduire(QStringLiteral("absents à côté du logiciel")) : scripts);

    // A missing parameter gives an empty string, and the row is then left out. A stored value such
    // as "corrigees=12;sans_compte_achat=3;autres_classe_7=1" is split into items, and an item
    // that is absent counts as 0.
    const QString achats = Rogner(c.ScalaireChaine(QStringLiteral("SELECT CAST(VALEUR AS VARCHAR(250)) FROM PARAMETRES WHERE CLE = ?"),
                                                   {QStringLiteral("MAJ.COMPTES_ACHAT")}, QString()));
    if (!achats.isEmpty()) {
        const QStringList items = achats.split(u';');
        Ajouter(l, Traduire(QStringLiteral("Comptes d'achat des lignes")),
                Denombrer(ValeurItem(items, QStringLiteral("corrigees")), QStringLiteral("%d ligne corrigée ; "),
                          QStringLiteral("%d lignes corrigées ; "))
                    + Format(Traduire(QStringLiteral("%d au compte de vente, sans compte d'achat proposé ; ")),
                             {ValeurItem(items, QStringLiteral("sans_compte_achat"))})
                    + Denombrer(ValeurItem(items, QStringLiteral("autres_classe_7")), QStringLiteral("%d autre en classe 7, laissée"),
                                QStringLiteral("%d autres en classe 7, laissées")));
    }
    // Shown as soon as one record was completed or one account was left empty; both at zero hide
    // the row.
    TxRattrapageComptes r;
    if (TxComptabilite::LireRattrapage(r) && r.Fiches + r.Vides() > 0)
        Ajouter(l, Traduire(QStringLiteral("Comptes des tiers")),
                Denombrer(r.Fiches, QStringLiteral("%d fiche complétée ; "), QStringLiteral("%d fiches complétées ; "))
                    + Traduire(QStringLiteral("comptes laissés vides : "))
                    + Denombrer(r.CodesTropLongs, QStringLiteral("%d plus long que la longueur imposée, "),
                                QStringLiteral("%d plus longs que la longueur imposée, "))
                    + Format(Traduire(QStringLiteral("%d tiers sans code")), {r.SansCode}));
    // Both counters are filled by reference, and the row needs at least one third party without an
    // account.
    int32_t clients = 0, fournisseurs = 0;
    TxComptabilite::CompterComptesVides(clients, fournisseurs);
    if (clients + fournisseurs > 0)
        Ajouter(l, Traduire(QStringLiteral("Tiers sans compte")),
                Denombrer(clients, QStringLiteral("%d client, "), QStringLiteral("%d clients, "))
                    + Denombrer(fournisseurs, QStringLiteral("%d fournisseur"), QStringLiteral("%d fournisseurs")));
    // The first number counts accounts and the second the records that share them: 2 and 5 read as
    // two accounts over five records.
    int32_t comptes = 0, fiches = 0;
    TxComptabilite::CompterComptesPartages(comptes, fiches);
    if (comptes > 0)
        Ajouter(l, Traduire(QStringLiteral("Comptes portés par plusieurs tiers")),
                Denombrer(comptes, QStringLiteral("%d compte, "), QStringLiteral("%d comptes, "))
                    + Denombrer(fiches, QStringLiteral("sur %d fiche : "), QStringLiteral("sur %d fiches : "))
                    + Traduire(QStringLiteral("le code est tronqué pour tenir dans le compte (Administration \u25B8 Comptabilité)")));

    // A missing reference file is reported first. The dossier's own towns are counted only when
    // AvecTableDossier confirms the table, because the query on VILLES would fail on a database
    // without it.
    QString villes;
    if (!TxVilles::Disponible())
        villes = Format(Traduire(QStringLiteral("fichier absent (%s) : aucune ville ne se propose à la frappe")),
                        {TxVilles::CheminFichier()});
    else if (TxVilles::AvecTableDossier(&c))
        villes = Format(Traduire(QStringLiteral("%d couples (code postal, ville) de La Poste ; ")), {TxVilles::Nombre()})
                 + Denombrer(int32_t(c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM VILLES"), {}, 0)),
                             QStringLiteral("%d ville retenue par ce dossier"), QStringLiteral("%d villes retenues par ce dossier"));
    else
        villes = Format(Traduire(QStringLiteral("%d couples (code postal, ville) de La Poste")), {TxVilles::Nombre()});
    Ajouter(l, Traduire(QStringLiteral("Codes postaux")), villes);
    return l;
}

// The setting travels as an attachment parameter, so attaching and detaching at once is enough:
// Firebird keeps it in the database header, where it lasts for later connections. The attachment
// is embedded, so the path must be one that this machine can open directly.
void TxEntretien::PoserEcrituresForcees(const QString& chemin, bool forcees)
{
    fb::ParametresAttachement p;
    p.Base = chemin;
    p.Embarque = true;
    p.EcrituresForcees = forcees ? 1 : 0;
    auto att = fb::Attachement::Attacher(p);
    att->Detacher();
}

} // namespace zov
