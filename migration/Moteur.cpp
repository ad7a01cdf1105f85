/*
 * Runs a whole migration: copies the old bases, opens the target, plays the list of steps in one
 * transaction, then keeps or undoes the result and writes the report. A trial follows the same
 * path as a real run up to the audit rows, then leaves the transaction by an exception, and row
 * counts taken before and after prove that nothing stayed. The steps share one context, which
 * holds the report, the source and the choices of the user. Blocking points gather in the report
 * and are judged once the steps have run, so one run can show several of them. The last functions
 * are the account steps and the final list of what became of each old table.
 */
#include "migration/Moteur.h"

#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/Journal.h"
#include "core/Types.h"
#include "data/payments/Reglements.h"
#include "data/reference/Comptabilite.h"
#include "migration/Articles.h"
#include "migration/Cible.h"
#include "migration/Controles.h"
#include "migration/Documents.h"
#include "migration/Financier.h"
#include "migration/Forfaits.h"
#include "migration/Parametres.h"
#include "migration/Stock.h"
#include "migration/TablesCherchees.h"
#include "migration/Tiers.h"
#include "migration/Vehicules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace zov {

namespace {

// An unreadable resource gives an empty script; ComptesDesArticles then finds no block in it and
// stops the run.
QByteArray ScriptLivre()
{
    QFile f(QStringLiteral(":/migration/comptes-articles.sql"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The class of the exception as its code names it, without namespace.
QString NomClasse(const std::exception& e)
{
    // The demangler allocates its result with malloc, hence the free, which accepts null. If it
    // fails, the raw name is used. "zov::EBloquant" comes out as "EBloquant".
    const char* brut = typeid(e).name();
    int etat = 0;
    char* lisible = abi::__cxa_demangle(brut, nullptr, nullptr, &etat);
    QString nom = QString::fromLatin1(etat == 0 && lisible ? lisible : brut);
    std::free(lisible);
    const qsizetype p = nom.lastIndexOf(QStringLiteral("::"));
    return p < 0 ? nom : nom.mid(p + 2);
}

QString SansSeparateurFinal(const QString& dossier)
{
    // "/tmp/run//" becomes "/tmp/run"; the size test keeps a lone "/" from becoming an empty path,
    // which would mean no report at all.
    QString d = Rogner(dossier);
    while (d.size() > 1 && d.endsWith(u'/'))
        d.chop(1);
    return d;
}

// The name is pasted into the SQL as it is: a caller whose name needs quotes has to add them.
int64_t Compter(const QString& table) { return xScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ") + table); }

// Every table of the dossier, whatever writes it (a step, a unit of the
// program, a trigger): the trial's proof counts them all, so no table a run
// writes can be left out of it.
QHash<QString, int64_t> CompterTables()
{
    QStringList tables;
    {
        // The inner scope ends the catalogue's read transaction before the counts begin. The
        // filter leaves out system tables, views, external files and temporary tables; the
        // COALESCE calls treat a null flag as an ordinary table.
        TxConnexion& c = Connexion();
        const std::unique_ptr<fb::Transaction> tx = c.TransactionLecture();
        TxRequete q(c, *tx,
                    QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND "
                                   "RDB$VIEW_BLR IS NULL AND COALESCE(RDB$RELATION_TYPE, 0) = 0 AND RDB$EXTERNAL_FILE IS NULL"));
        for (bool ligne = q.Ouvrir(); ligne; ligne = q.Suivant())
            tables << q.Champ(0).Texte();
        q.Fermer();
    }
    QHash<QString, int64_t> r;
    // Names come from the catalogue in their exact case, so they are quoted, with any inner quote
    // doubled: A"B is sent as "A""B".
    for (const QString& t : std::as_const(tables))
        r.insert(t, Compter(u'"' + QString(t).replace(u'"', QStringLiteral("\"\"")) + u'"'));
    return r;
}

void ControlerAnnulation(const QHash<QString, int64_t>& avant, TxRapport& rapport)
{
    // A hash has no stable order; sorting gives the same message for the same failure.
    QStringList tables = avant.keys();
    std::sort(tables.begin(), tables.end());
    const QHash<QString, int64_t> apres = CompterTables();
    QStringList restees;
    // A table that has vanished reads as -1, which no count can equal, so it is reported too.
    for (const QString& t : std::as_const(tables))
        if (apres.value(t, -1) != avant.value(t))
            restees << t;
    if (restees.size() == 1)
        throw EBloquant(QStringLiteral("après l'essai, la table ") + restees[0] +
                        QStringLiteral(" n'est pas revenue à son état : l'annulation n'a pas tout repris"));
    if (!restees.isEmpty())
        throw EBloquant(QStringLiteral("après l'essai, les tables ") + restees.join(QStringLiteral(", ")) +
                        QStringLiteral(" ne sont pas revenues à leur état : l'annulation n'a pas tout repris"));
    rapport.Noter(QStringLiteral("  essai annulé : chaque table remplie par la reprise est revenue à son état d'avant"));
}

// One batch audit row per filled table; their function key makes the
// dossier refuse any later run.
void JournaliserReprise()
{
    // Called inside the run's transaction: a trial writes these rows as well and loses them with
    // the rest. A table left empty gets none.
    for (const QString& t : TablesControlees()) {
        const int64_t n = Compter(t);
        if (n > 0)
            JournaliserLot(t, QStringLiteral("Reprise de l'ancien logiciel (Velcor)"), int32_t(n));
    }
}

void AppliquerOptions(const TxOptions& o, TxContexte& c)
{
    c.Appliquer = o.Appliquer;
    c.Demonstration = o.Demonstration;
    c.Source.Tolerant = o.Demonstration;
    if (o.DateReprise.Jours() > 0)
        c.DateReprise = o.DateReprise;
    // The takeover date is settled first because the default cut-off is computed from it. A
    // positive day then replaces the default, a negative one clears the cut-off, and zero leaves
    // the default in place.
    c.EpurerJusquau = TxContexte::CoupureParDefaut(c.DateReprise);
    if (o.EpurerJusquau.Jours() > 0)
        c.EpurerJusquau = o.EpurerJusquau;
    else if (o.EpurerJusquau.Jours() < 0)
        c.EpurerJusquau = DateHeure();
    // Commas, semicolons and blanks all separate: "EQ, dv;EQ" gives EQ and DV once each. The set
    // answers lookups, the list keeps the order typed for the report.
    static const QRegularExpression separateurs(QStringLiteral("[,;\\s]+"));
    for (const QString& partie : o.SansStock.split(separateurs, Qt::SkipEmptyParts)) {
        const QString code = xMajuscules(Rogner(partie));
        if (!code.isEmpty() && !c.SansStock.contains(code)) {
            c.SansStock.insert(code);
            c.SansStockOrdre << code;
        }
    }
}

QString Duree(qint64 secondes)
{
    // A clock set back during the run would give a negative time, shown as zero. 3725 seconds give
    // 01:02:05; past 99 hours the first field simply grows.
    const qint64 s = std::max<qint64>(secondes, 0);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// A replaceable source for the script; ComptesDesArticles treats an empty function like an empty
// script.
std::function<QByteArray()> xScriptComptesArticles = ScriptLivre;

QString MessageDemonstrationAppliquer()
{
    return QStringLiteral("--demonstration ne se combine pas avec --appliquer : la démonstration est un essai, jamais une reprise définitive.");
}

// JournaliserReprise goes through these names alone. A step that starts filling another table
// needs it added here to leave an audit row; the trial's proof does not depend on this list.
const QStringList& TablesControlees()
{
    static const QStringList tables = {
        QStringLiteral("TIERS"),
        QStringLiteral("TIERS_ADRESSES"),
        QStringLiteral("TIERS_CONTACTS"),
        QStringLiteral("TIERS_CLIENT"),
        QStringLiteral("TIERS_FOURNISSEUR"),
        QStringLiteral("VEHICULES"),
        QStringLiteral("VEHICULES_GARANTIES"),
        QStringLiteral("VEHICULES_HISTORIQUE"),
        QStringLiteral("ARTICLES"),
        QStringLiteral("ARTICLES_COMPTA"),
        QStringLiteral("ARTICLES_FOURNISSEURS"),
        QStringLiteral("PIECES_VENTE"),
        QStringLiteral("PIECES_VENTE_LIGNES"),
        QStringLiteral("PIECES_VENTE_ECHEANCES"),
        QStringLiteral("PIECES_VENTE_VEHICULES"),
        QStringLiteral("INVENTAIRES"),
        QStringLiteral("MOUVEMENTS_STOCK"),
        QStringLiteral("REGLEMENTS_CLIENTS"),
        QStringLiteral("REGLEMENTS_CLIENTS_AFFECTATIONS"),
        QStringLiteral("BANQUES"),
        QStringLiteral("TRANSFERTS_COMPTA"),
        QStringLiteral("TRANSFERTS_COMPTA_ELEMENTS"),
        QStringLiteral("CLOTURES_REGLEMENTS"),
        QStringLiteral("ARCHIVES_REGLEMENTS"),
        QStringLiteral("STOCK"),
    };
    return tables;
}

// The order matters. Articles come before flat-rate jobs, whose components point to them, and
// before documents, whose lines look their article up; the controls come last to see the finished
// result. An entry with an empty Routine stands for a step not written yet: a trial notes it, a
// real run refuses to start.
QVector<TxEtape> EtapesLivrees()
{
    return {
        {QStringLiteral("Marque de lot du journal"), [](TxContexte&) { MarquerLotAudit(); }},
        {QStringLiteral("Purge de la démonstration du modèle"), [](TxContexte& c) { TxCible(c.Rapport).PurgerDemonstration(); }},
        {QStringLiteral("Paramètres du dossier"), ReprendreParametres},
        {QStringLiteral("Clients"), ReprendreClients},
        {QStringLiteral("Fournisseurs"), ReprendreFournisseurs},
        {QStringLiteral("Marques, modèles et véhicules"), ReprendreVehicules},
        {QStringLiteral("Pièces et main-d'œuvre"), ReprendreArticles},
        {QStringLiteral("Forfaits"), ReprendreForfaits},
        {QStringLiteral("Devis, ordres de réparation, bons de livraison, factures et avoirs"), ReprendreDocuments},
        {QStringLiteral("Stock"), ReprendreStock},
        {QStringLiteral("Financier : règlements et reste dû"), ReprendreFinancier},
        {QStringLiteral("Comptes des articles"), ComptesDesArticles},
        {QStringLiteral("Comptes à neuf caractères"), ComptesANeufCaracteres},
        {QStringLiteral("Contrôles"), ControlerLaReprise},
    };
}

// Returns true when the run reached its end without a blocking point. gardee answers another
// question, whether the data was committed: a failure after the commit gives false here while
// gardee stays true. Exceptions of the program's own family end up in the report; others go on to
// the caller once the files are written.
bool xReprendre(const TxOptions& options, TxRapport& rapport, QString& fichier, const TxDeroulement& deroulement, bool* gardee)
{
    if (gardee)
        *gardee = false;
    // The caller may supply its own clock, which sets the file name, the dates of the context and
    // the duration.
    const auto maintenant = [&] { return deroulement.Maintenant ? deroulement.Maintenant() : QDateTime::currentDateTime(); };
    const QDateTime debut = maintenant();
    const QString nom = QStringLiteral("rapport_%1_%2.txt")
                            .arg(options.Appliquer ? QStringLiteral("application") : QStringLiteral("essai"),
                                 debut.toString(QStringLiteral("yyyyMMdd_HHmmss")));
    const QString travail = SansSeparateurFinal(options.Travail);
    // Without a work folder nothing is written anywhere else.
    fichier = travail.isEmpty() ? QString() : travail + u'/' + nom;

    rapport.Dire(QStringLiteral("Zov Rorade Migration - reprise de l'ancien logiciel Velcor - %s"),
                 {options.Appliquer ? QStringLiteral("APPLICATION") : QStringLiteral("ESSAI (rien ne sera gardé)")});
    rapport.Dire(QStringLiteral("  %s"), {debut.toString(QStringLiteral("dd/MM/yyyy HH:mm"))});

    TxSource source(rapport);
    if (deroulement.FabriqueBase)
        source.FabriqueBase = deroulement.FabriqueBase;
    TxCible cible(rapport);
    std::unique_ptr<TxContexte> contexte;
    bool garde = false;
    bool resultat = false;

    // Common ending of both ways out: the target is closed and the context released before the
    // files are written. If writing fails, the path is cleared, so the caller never announces a
    // journal that could not be saved.
    const auto terminer = [&] {
        cible.Fermer();
        contexte.reset();
        if (fichier.isEmpty())
            return;
        try {
            rapport.Enregistrer(fichier);
            rapport.EnregistrerResume(QFileInfo(fichier).path() + u'/' + QString(nom).replace(QStringLiteral("rapport_"), QStringLiteral("resume_")));
        } catch (const Exception&) {
            fichier.clear();
        }
    };

    try {
        try {
            // Tested again here for callers that do not come through the command line.
            if (options.Appliquer && options.Demonstration)
                throw EMigration(MessageDemonstrationAppliquer());
            // Refused before a single base is opened, with all the missing steps named at once.
            if (options.Appliquer) {
                QStringList manquantes;
                for (const TxEtape& e : deroulement.Etapes)
                    if (!e.Routine)
                        manquantes << e.Titre;
                if (!manquantes.isEmpty())
                    throw EMigration(xFormat(QStringLiteral("La reprise définitive attend des étapes que cet outil n'a pas encore (%s) : "
                                                            "seul l'essai est permis."),
                                             {manquantes.join(QStringLiteral(", "))}));
            }
            // The old bases are read and copied before the target is opened, so a wrong folder
            // fails without touching the dossier.
            source.Designer(options.Gestion, options.Financier, options.Travail);
            source.Copier();
            rapport.Noter(QStringLiteral("  base de gestion : %s ; financier : %s"),
                          {source.Gestion(), source.AFinancier() ? QStringLiteral("oui") : QStringLiteral("non")});
            xSignalerTablesAbsentes(source, rapport);
            cible.Ouvrir(options.Ini, options.Base);
            rapport.Noter(QStringLiteral("  client Firebird : %s"), {cible.Client()});
            cible.Controler();
            cible.DeclarerSession();

            // The day and the hour both come from debut, so a run that passes midnight still works
            // with one date.
            contexte = std::make_unique<TxContexte>(rapport, source, DateHeure::Depuis(debut.date()));
            contexte->Maintenant = DateHeure::Depuis(debut);
            AppliquerOptions(options, *contexte);
            if (!contexte->SansStock.isEmpty())
                rapport.Dire(QStringLiteral("  Pièces sans gestion de stock : %s"), {contexte->SansStockOrdre.join(QStringLiteral(", "))});
            if (options.Demonstration)
                rapport.Dire(QStringLiteral("  DÉMONSTRATION : ce dont la reprise n'est pas encore écrite est dit, sans bloquer ; jamais pour "
                                            "la reprise définitive"));
            // The reference for ControlerAnnulation; it has to be taken before the transaction
            // writes its first row.
            const QHash<QString, int64_t> avant = CompterTables();
            rapport.Titre(QStringLiteral("Ce qui est repris"));

            try {
                // All the steps share this one transaction. Leaving the lambda by an exception is
                // what undoes the work, both for a blocking point and for an ordinary trial;
                // returning normally commits it.
                Connexion().DansTransaction([&] {
                    for (const TxEtape& e : deroulement.Etapes) {
                        if (e.Routine)
                            e.Routine(*contexte);
                        else
                            rapport.Noter(QStringLiteral("  étape que cet outil n'a pas encore : ") + e.Titre);
                    }
                    // Refused records are counted while the steps go on, then become one blocking
                    // point. In a demonstration they do not block and are only reported at the
                    // end.
                    if (contexte->Refus() > 0 && !options.Demonstration)
                        rapport.Bloquer(xAccorder(contexte->Refus(),
                                                  QStringLiteral("%d fiche refusée par Zov Rorade : le journal dit laquelle et pourquoi"),
                                                  QStringLiteral("%d fiches refusées par Zov Rorade : le journal dit lesquelles et pourquoi"),
                                                  {QString::number(contexte->Refus())}));
                    // Tested after the last step, so the report already holds the blocking points
                    // of the whole run and not just the first.
                    if (rapport.NbBloquants() > 0)
                        throw EBloquant(xAccorder(rapport.NbBloquants(), QStringLiteral("point bloquant : rien n'est gardé"),
                                                  QStringLiteral("points bloquants : rien n'est gardé"), {}));
                    JournaliserReprise();
                    // The trial stops here, after the audit rows, so those are tried out too.
                    if (!options.Appliquer)
                        throw EEssai();
                    // Its payments left one row of the kept totals each:
                    // one row at the commit, not a fold at the first login.
                    TxReglements::RegrouperCumuls();
                });
                // Reached only once the transaction has returned. From here a failure no longer
                // lets the report say that nothing was kept.
                garde = options.Appliquer;
                if (gardee)
                    *gardee = garde;
            } catch (const EEssai&) {
                // The expected end of a trial, not an error. If a count differs, the EBloquant
                // thrown here goes to the outer handler and the run is reported as failed.
                ControlerAnnulation(avant, rapport);
            }

            // Upkeep happens after the commit and outside the transaction: should it fail, the
            // migrated data stays. A caller can put its own routine in place of the two default
            // calls.
            if (options.Appliquer) {
                if (deroulement.Entretien) {
                    deroulement.Entretien(cible);
                } else {
                    cible.RecalerIdentites();
                    cible.RecalculerStatistiques();
                }
            }
            if (contexte->Refus() > 0)
                rapport.Dire(xAccorder(contexte->Refus(), QStringLiteral("  %d fiche refusée par Zov Rorade : le journal la nomme"),
                                       QStringLiteral("  %d fiches refusées par Zov Rorade : le journal les nomme"),
                                       {QString::number(contexte->Refus())}));
            ClasserLesTables(*contexte);
            rapport.Titre(options.Appliquer ? QStringLiteral("Reprise appliquée.")
                                            : QStringLiteral("Essai terminé : tout a été annulé, le dossier est resté vide."));
            rapport.Dire(xAccorder(rapport.NbAvertissements(), QStringLiteral("  %d point à regarder dans le journal ; durée %s"),
                                   QStringLiteral("  %d points à regarder dans le journal ; durée %s"),
                                   {QString::number(rapport.NbAvertissements()), Duree(debut.secsTo(maintenant()))}));
            // Read last, so a blocking point noted after the commit still counts.
            resultat = rapport.NbBloquants() == 0;
        } catch (const Exception& e) {
            // An EBloquant already carries a sentence written for the user and needs no
            // translation.
            if (dynamic_cast<const EBloquant*>(&e)) {
                rapport.Bloquer(e.Message());
            } else {
                // The summary says it in French; the journal keeps its kind
                // and the raw text for whoever looks into it.
                rapport.Bloquer(TxConnexion::TraduireErreurOuMessage(e));
                rapport.Noter(QStringLiteral("  message de la base : ") + xSurUneLigne(e.Message()));
                rapport.Noter(QStringLiteral("  genre de l'échec : ") + NomClasse(e));
            }
            if (!garde)
                rapport.Dire(QStringLiteral("Rien n'a été gardé dans le dossier Zov Rorade."));
            // Even a failed run says what became of the old tables, provided the context exists
            // and the source was listed. An error in this extra listing is swallowed so that it
            // cannot hide the failure already reported.
            if (contexte && !source.Tables().isEmpty()) {
                try {
                    ClasserLesTables(*contexte);
                } catch (...) {
                }
            }
            resultat = false;
        }
    } catch (...) {
        // Outside the program's family: the files are still written, and the
        // caller hears of it.
        terminer();
        throw;
    }
    terminer();
    return resultat;
}

// Works in two passes: first a reason is given to known tables that no step has classified, then
// the tables holding rows are sorted and listed. To be called after the steps, whose own
// classification takes precedence.
void ClasserLesTables(TxContexte& contexte)
{
    TxRapport& r = contexte.Rapport;
    TxSource& s = contexte.Source;
    r.Titre(QStringLiteral("Ce que devient chaque table de l'ancien logiciel"));

    const QString bareme = QStringLiteral("temps de barème de l'ancien logiciel (écartés par choix : les temps se saisissent dans Zov Rorade)");
    const QString categories = QStringLiteral("catégories comptables de l'ancien logiciel (les comptes des articles sont repris)");
    const std::pair<const char*, QString> Raisons[] = {
        {"Modeles Temps", bareme},
        {"TpsBaremes", bareme},
        {"Base Calcul", QStringLiteral("réglages de calcul de l'ancien logiciel (taux horaires, peinture) : à reposer dans les préférences")},
        {"Texte standard", QStringLiteral("textes types de l'ancien logiciel")},
        {"Categorie Piece", categories},
        {"CategorieAchatVente", categories},
        {"GroupePiece", QStringLiteral("groupes de pièces des catalogues de l'ancien logiciel")},
        {"Franchises", QStringLiteral("assurances (écartées, D16 de Rorade)")},
        {"Remise Constructeurs", QStringLiteral("remises constructeurs (pas de place dans Zov Rorade)")},
        {"Secteur Geographique", QStringLiteral("secteurs géographiques (le secteur d'un client va dans sa note)")},
        {"ControleTechnique", QStringLiteral("paramètres du contrôle technique de l'ancien logiciel")},
        {"Defaut", QStringLiteral("liste des défauts du pré-contrôle (module non construit)")},
        {"HeureSupplementaire", QStringLiteral("heures supplémentaires des salariés (module atelier non construit)")},
        {"Rubr_Paye", QStringLiteral("rubriques de paie de l'ancien logiciel")},
        {"Civilite", QStringLiteral("liste des civilités (chaque adresse garde la sienne)")},
        {"DernierCode", QStringLiteral("derniers codes attribués par l'ancien logiciel")},
    };
    const QString nonReprise = QStringLiteral("non reprise");
    // The list is read anew for each reason, and names are compared without regard to case, so the
    // same table in two bases is classified in both. A status already set is left alone.
    for (const auto& [table, raison] : Raisons) {
        const QVector<TxTableSource> tables = s.Tables();
        for (const TxTableSource& t : tables)
            if (t.Statut.isEmpty() && t.Table.compare(QLatin1String(table), Qt::CaseInsensitive) == 0)
                s.Classer(t.Base, t.Table, nonReprise + QStringLiteral(" : ") + raison, false);
    }

    // Empty tables are left out of the listing altogether.
    QVector<TxTableSource> listees;
    for (const TxTableSource& t : s.Tables())
        if (t.Lignes > 0)
            listees << t;
    // Migrated tables first, then by base and by name, ignoring case.
    std::stable_sort(listees.begin(), listees.end(), [](const TxTableSource& a, const TxTableSource& b) {
        if (a.Reprise != b.Reprise)
            return a.Reprise;
        if (const int k = a.Base.compare(b.Base, Qt::CaseInsensitive))
            return k < 0;
        return a.Table.compare(b.Table, Qt::CaseInsensitive) < 0;
    });
    for (const TxTableSource& t : listees) {
        QString statut = t.Statut;
        // What still has no status is explained by its name or its base: a "Sys" prefix means
        // settings, the two Prmedt bases mean print layouts, and the rest gets the general reason.
        if (statut.isEmpty()) {
            if (t.Table.startsWith(QStringLiteral("Sys"), Qt::CaseInsensitive))
                statut = QStringLiteral("non reprise : réglages et écrans de l'ancien logiciel");
            else if (t.Base.compare(QStringLiteral("Prmedt.mdb"), Qt::CaseInsensitive) == 0 ||
                     t.Base.compare(QStringLiteral("Prmedt2.mdb"), Qt::CaseInsensitive) == 0)
                statut = QStringLiteral("non reprise : modèles d'impression de l'ancien logiciel");
            else
                statut = QStringLiteral("non reprise : pas de place dans Zov Rorade");
        }
        // A bare reason such as "textes types" becomes "non reprise : textes types"; a status that
        // already starts that way is not prefixed twice.
        if (!t.Reprise && !statut.startsWith(nonReprise))
            statut = nonReprise + QStringLiteral(" : ") + statut;
        const QString base = QStringLiteral("  ") + t.Base.leftJustified(14) + u' ' + t.Table.leftJustified(28);
        // The summary lists only what was left behind; the journal gets every listed table with
        // its row count.
        if (!t.Reprise)
            r.Resumer(base + QStringLiteral("  ") + statut);
        r.Noter(base + u' ' + xFormaterEntier(t.Lignes).rightJustified(9) + QStringLiteral("  ") + statut);
    }
}

// Runs the delivered script as one statement inside the run's transaction, and finds what it added
// by counting ARTICLES_COMPTA before and after.
void ComptesDesArticles(TxContexte& contexte)
{
    contexte.Rapport.Etape(QStringLiteral("Comptes des articles"));
    const QString script = QString::fromUtf8(xScriptComptesArticles ? xScriptComptesArticles() : QByteArray());
    const qsizetype debut = script.indexOf(QStringLiteral("EXECUTE BLOCK"));
    const qsizetype fin = script.lastIndexOf(QStringLiteral("END^"));
    // Covers an empty script, a missing marker and markers in the wrong order, since a search that
    // fails gives -1.
    if (debut < 0 || fin < debut)
        throw EBloquant(QStringLiteral("le script des comptes des articles (db/077) est illisible dans l'outil"));
    // Adding 3 keeps the END and drops the caret, which ends the statement for a script tool and
    // is not SQL. With the block at 100 and END^ at 500, 403 characters are taken, the last three
    // being END.
    const QString instruction = script.mid(debut, fin + 3 - debut);
    const QString compter = QStringLiteral("ARTICLES_COMPTA");
    const int64_t avant = Compter(compter);
    Connexion().Executer(instruction);
    const int64_t apres = Compter(compter);
    contexte.Rapport.Dire(xAccorder(apres - avant,
                                    QStringLiteral("  Comptes des articles : %s couple de comptes par taux de TVA ajouté aux articles (db/077)"),
                                    QStringLiteral("  Comptes des articles : %s couples de comptes par taux de TVA ajoutés aux articles (db/077)"),
                                    {xFormaterEntier(apres - avant)}));
}

// Brings accounts to nine characters, then fills the empty ones. Each proposal is accepted without
// asking, so the journal line is where the old and new values can be compared.
void ComptesANeufCaracteres(TxContexte& contexte)
{
    TxRapport& r = contexte.Rapport;
    r.Etape(QStringLiteral("Comptes à neuf caractères"));
    QVector<TxCompteHorsLongueur> lignes = TxComptabilite::ComptesHorsLongueur(9);
    // Leading digits then anything else: those digits, then zeros.
    static const QRegularExpression chiffres(QStringLiteral("^([0-9]+)[^0-9]"));
    for (TxCompteHorsLongueur& l : lignes) {
        l.Coche = true;
        // "411DUP" keeps 411 and becomes 411000000. An account made only of digits, or starting
        // with something else, does not match and keeps the proposal it came with. More than nine
        // leading digits are cut at nine.
        const QRegularExpressionMatch m = chiffres.match(l.CompteActuel);
        if (m.hasMatch())
            l.ComptePropose = (m.captured(1) + QString(9, u'0')).left(9);
        r.Noter(QStringLiteral("  compte mis à neuf caractères : %s, %s -> %s (%d) %s"),
                {l.Ou, l.CompteActuel, l.ComptePropose, QString::number(l.Nombre), l.Remarque});
    }
    // The edited list goes back as a whole; with nothing to change the call is skipped and 0 is
    // noted.
    const int32_t appliques = lignes.isEmpty() ? 0 : TxComptabilite::MettreALongueur(9, lignes);
    r.Noter(xAccorder(appliques, QStringLiteral("  %d compte mis à neuf caractères"), QStringLiteral("  %d comptes mis à neuf caractères"),
                      {QString::number(appliques)}));
    // Comes after the lengthening. Records it could fill are noted; those still without an account
    // become a warning, not a blocking point.
    const TxRattrapageComptes rattrapage = TxComptabilite::CompleterComptesVides();
    if (rattrapage.Fiches > 0)
        r.Noter(xAccorder(rattrapage.Fiches, QStringLiteral("  %d fiche sans compte a reçu celui de la règle du dossier"),
                          QStringLiteral("  %d fiches sans compte ont reçu celui de la règle du dossier"),
                          {QString::number(rattrapage.Fiches)}));
    if (rattrapage.Vides() > 0)
        r.Avertir(xAccorder(rattrapage.Vides(), QStringLiteral("%d fiche reste sans compte (code trop long ou sans lettre ni chiffre)"),
                            QStringLiteral("%d fiches restent sans compte (code trop long ou sans lettre ni chiffre)"),
                            {QString::number(rattrapage.Vides())}));
}

} // namespace zov
