// The lists of a big garage after ten years (bench/DossierDixAns.h: a tenth
// of it, or the whole with tools/mesurer.sh --complet), on both shapes of
// its history, offscreen at 1360 x 768, each gesture from its start to the
// screen settled:
// - the customer payments with their date filter cleared, then sorted by
//   date: their rows painted, their count settled (a count said before it
//   is known is a fault), their totals; and whether the view moves once
//   the rows are shown;
// - an invoice and a quote searched by their number: the pages they read;
// - the customers opened up to their first page painted, and how many
//   times their grid paints on the way;
// - the statistics of the articles over twelve months, and over the ten
//   years;
// - the invoices opened on their 12 months: the time, and the documents
//   read without an index;
// - the accounting transfer of one month: the documents it reads against
//   those of the month;
// - the vehicles opened up to their first page painted, and how many
//   times their grid paints on the way.
// Each time is the best of a few rounds.
#include "bench/DossierDixAns.h"
#include "core/Connexion.h"
#include "core/Session.h"
#include "core/StatistiquesIndex.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/payments/AppuisPaiements.h"
#include "data/documents/TvaPiece.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOPieces.h"
#include "screens/18-third-parties/Clients.h"
#include "screens/19-vehicles/ListeVehicules.h"
#include "screens/22-document-lists/Devis.h"
#include "screens/22-document-lists/PiecesVente.h"
#include "screens/23-payments/ReglementsClients.h"
#include "screens/24-banking/data/TransfertCompta.h"
#include "screens/28-statistics/VueStatistiques.h"
#include "screens/28-statistics/data/Statistiques.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/lists/Grille.h"
#include "ui/lists/GrillePeinture.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

#include "bench/EcranMesure.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using namespace zov;

constexpr int NbTours = 3;

// The plans said once, on the first round of each gesture.
bool DirePlans = true;

// The figures of the engine for this attachment since it opened.
struct TxCompteurs {
    qint64 Lectures = 0;  // pages read from the file
    qint64 Acces = 0;     // pages fetched from the cache
    qint64 Sequentielles = 0; // rows of the table read without an index
    qint64 Indexees = 0;      // rows of the table read through an index
};

TxCompteurs Compteurs(const QString& table)
{
    TxCompteurs r;
    TxConnexion& c = Connexion();
    std::unique_ptr<fb::Transaction> t = c.TransactionLecture();
    {
        TxRequete q(c, *t, QStringLiteral("SELECT I.MON$PAGE_READS, I.MON$PAGE_FETCHES FROM MON$ATTACHMENTS A "
                                          "JOIN MON$IO_STATS I ON I.MON$STAT_ID = A.MON$STAT_ID "
                                          "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
        if (q.Ouvrir()) {
            r.Lectures = q.Champ(0).Entier64();
            r.Acces = q.Champ(1).Entier64();
        }
    }
    {
        TxRequete q(c, *t, QStringLiteral("SELECT R.MON$RECORD_SEQ_READS, R.MON$RECORD_IDX_READS FROM MON$ATTACHMENTS A "
                                          "JOIN MON$TABLE_STATS T ON T.MON$STAT_ID = A.MON$STAT_ID "
                                          "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID "
                                          "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND T.MON$TABLE_NAME = ?"));
        q.LierPositions({table});
        if (q.Ouvrir()) {
            r.Sequentielles = q.Champ(0).Entier64();
            r.Indexees = q.Champ(1).Entier64();
        }
    }
    t->Annuler();
    return r;
}

// The pages of the whole database since it opened, every attachment (the
// background readers' too), in bytes.
TxCompteurs CompteursBase()
{
    TxCompteurs r;
    TxConnexion& c = Connexion();
    std::unique_ptr<fb::Transaction> t = c.TransactionLecture();
    {
        TxRequete q(c, *t, QStringLiteral("SELECT I.MON$PAGE_READS * D.MON$PAGE_SIZE, I.MON$PAGE_FETCHES * D.MON$PAGE_SIZE "
                                          "FROM MON$DATABASE D JOIN MON$IO_STATS I ON I.MON$STAT_ID = D.MON$STAT_ID"));
        if (q.Ouvrir()) {
            r.Lectures = q.Champ(0).Entier64();
            r.Acces = q.Champ(1).Entier64();
        }
    }
    t->Annuler();
    return r;
}

TxCompteurs Ecart(const TxCompteurs& avant, const TxCompteurs& apres)
{
    return {apres.Lectures - avant.Lectures, apres.Acces - avant.Acces, apres.Sequentielles - avant.Sequentielles,
            apres.Indexees - avant.Indexees};
}

// The engine's plan for a statement of the lists, prepared and not run.
QString Plan(const QString& sql)
{
    try {
        TxConnexion& c = Connexion();
        std::unique_ptr<fb::Transaction> t = c.TransactionLecture();
        QString plan;
        {
            TxRequete q(c, *t, sql);
            plan = q.Instruction().Plan();
        }
        t->Annuler();
        return plan.simplified();
    } catch (const std::exception& e) {
        return QStringLiteral("(refusé : %1)").arg(TxConnexion::TraduireErreurOuMessage(e));
    }
}

void DirePlan(const char* geste, const QString& sql)
{
    if (qEnvironmentVariableIsSet("ZOV_HACK_SQL"))
        std::fprintf(stderr, "SQL %s :\n%s;\n", geste, sql.toUtf8().constData());
    std::printf("Plan, %s : %s\n", geste, Plan(sql).toUtf8().constData());
}

// Events handled until the condition holds (30 s at most); false on time out.
bool Attendre(const std::function<bool()>& condition)
{
    QElapsedTimer montre;
    montre.start();
    while (!condition()) {
        if (montre.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A fresh attachment: its page cache starts empty, as a workstation's does.
void Rouvrir()
{
    const TxParamsConnexion p = Connexion().Params();
    const TxUtilisateur u = Session().Utilisateur();
    Connexion().Fermer();
    Connexion().Ouvrir(p);
    Session().Ouvrir(u);
}

// Counts the paints of a list's grid: those made before its first rows
// were there, those that show it without rows (none, or its first row still
// to come) once rows were shown, and all of them but the measure's own grabs.
class TxCompteurPeintures : public QObject {
public:
    TxCompteurPeintures(TxSourceListe* source, TxGrilleListe* grille) : Source(source), Grille(grille)
    {
        Grille->installEventFilter(this);
    }
    ~TxCompteurPeintures() override { Grille->removeEventFilter(this); }
    TxSourceListe* Source;
    TxGrilleListe* Grille;
    int SansLignes = 0;
    int Effacees = 0;
    int Toutes = 0;
    bool Montrees = false;
    bool Saisie = false; // a grab of the measure under way
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !Saisie) {
            ++Toutes;
            const int premiere = std::max(0, Grille->PremiereLigne());
            const bool vide = Source->NbLignesLues() == 0 ||
                              (Source->PageEnAttente(premiere) && Source->Valeur(premiere, 0).isEmpty());
            if (Source->NbLignesLues() == 0)
                ++SansLignes;
            if (vide && Montrees)
                ++Effacees;
            Montrees = Montrees || !vide;
        }
        return false;
    }
    void Saisir(QWidget* w)
    {
        Saisie = true;
        (void)w->grab();
        Saisie = false;
    }
};

// Shown as a tab of the main window shows it: its first paint comes once
// the view is activated.
void Afficher(QWidget& w)
{
    w.resize(1360, 768);
    w.show();
}

// --- Payments ---------------------------------------------------------------------------

struct TxTempsListe {
    double Lignes = 0;
    double Totaux = 0;
    double Compte = 0;     // the count of rows said as it stays: exact, or « Plus de … »
    double CompteFinal = 0; // every key read
    int CompteFaux = 0;    // paints of the footer with a count that later changed, not said as a lower bound
    int VueDeplacee = 0;   // moves of the view (first row, current row) once the rows were shown
    QStringList Coupes; // texts of the totals row cut by their column
    int Effacees = 0;   // paints without rows once the gesture began
    TxCompteurs Lu;     // the gesture's bytes of pages, every attachment
    int Lignes_ = 0;    // rows the list holds
};

// The footer's count as it reads: true when it is said as a lower bound.
bool CompteMinimal(const QString& pied) { return pied.startsWith(QStringLiteral("Plus de")); }

// The list opened on its period, then the gesture made; the rows painted, then the totals.
TxTempsListe GesteReglements(const std::function<void(TxSourceListe&)>& geste)
{
    TxVueReglementsClients vue;
    vue.SetCle(QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"));
    Afficher(vue);
    vue.Activer();
    Attendre([&] { return !vue.Source()->LectureEnCours() && vue.Source()->TotauxPrets(); });
    TxTempsListe r;
    TxCompteurPeintures peintures(vue.Source(), vue.Grille());
    peintures.Montrees = true; // the rows of the period are there
    const TxCompteurs avant = CompteursBase();
    QElapsedTimer montre;
    montre.start();
    geste(*vue.Source());
    if (DirePlans) {
        QVariantList v;
        DirePlan("règlements, clés", vue.Source()->RequeteCles(v));
        DirePlan("règlements, totaux", vue.Source()->RequeteTotaux(v));
    }
    vue.Rafraichir();
    Attendre([&] { return vue.Source()->NbLignesLues() >= 30 || !vue.Source()->LectureEnCours(); });
    (void)vue.Grille()->grab();
    r.Lignes = montre.elapsed() / 1000.0;
    // From the rows shown to every key read: the view stays, the count is
    // exact or said as a lower bound.
    TxGrilleListe* g = vue.Grille();
    int premiere = g->PremiereLigne(), courante = g->LigneCourante();
    bool dit = false;
    // The totals paint as soon as they are there, keys still coming: their
    // time is the first moment they are ready, not the last key's.
    double totaux = -1;
    QStringList pieds;
    // A row taken as current once the first keys are in is no move; the
    // view scrolled or the current row taken away is one.
    const auto suivre = [&] {
        if (g->PremiereLigne() != premiere || (courante >= 0 && g->LigneCourante() != courante))
            ++r.VueDeplacee;
        premiere = g->PremiereLigne();
        courante = g->LigneCourante();
        QString gauche, droite;
        g->TextesPied(gauche, droite);
        if (pieds.isEmpty() || pieds.last() != gauche)
            pieds << gauche;
        if (!dit && (CompteMinimal(gauche) || !vue.Source()->LectureEnCours())) {
            dit = true;
            r.Compte = montre.elapsed() / 1000.0;
        }
        if (totaux < 0 && vue.Source()->TotauxPrets()) {
            peintures.Saisir(g);
            totaux = montre.elapsed() / 1000.0;
        }
    };
    suivre();
    Attendre([&] {
        suivre();
        return !vue.Source()->LectureEnCours();
    });
    r.CompteFinal = montre.elapsed() / 1000.0;
    suivre();
    for (int i = 0; i + 1 < pieds.size(); ++i)
        if (!CompteMinimal(pieds[i]) && !pieds[i].startsWith(QStringLiteral("Lecture")))
            ++r.CompteFaux;
    Attendre([&] {
        suivre();
        return vue.Source()->TotauxPrets();
    });
    QStringList coupes;
    DefinirSurTexteCoupe([&](const QPainter&, const QString& texte, const QRect&) { coupes << texte; });
    (void)vue.Grille()->grab();
    DefinirSurTexteCoupe({});
    r.Totaux = totaux;
    r.Effacees = peintures.Effacees;
    r.Lu = Ecart(avant, CompteursBase());
    r.Lignes_ = vue.Source()->NbLignesLues();
    for (const QString& c : coupes)
        for (const char* colonne : {"MONTANT", "POSE", "CREDIT"})
            if (c == FormaterTotalGrille(vue.Source()->Total(QString::fromLatin1(colonne)), tcMontant))
                r.Coupes << c;
    return r;
}

void SansFiltreDeDate(TxSourceListe& s)
{
    if (TxColonneListe* c = s.Colonne(QStringLiteral("DATE_REGLEMENT")))
        c->Filtre.clear();
}

void TriParDate(TxSourceListe& s)
{
    SansFiltreDeDate(s);
    s.DefinirTri({{QStringLiteral("DATE_REGLEMENT"), stCroissant}});
}

// --- Invoices -----------------------------------------------------------------------------

QString NumeroCherche()
{
    // An invoice of five years ago: its pages are not among the recent ones.
    return Connexion().ScalaireChaine(QStringLiteral("SELECT FIRST 1 NUMERO FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI' "
                                                     "AND DATE_PIECE <= DATEADD(-5 YEAR TO CURRENT_DATE) ORDER BY DATE_PIECE DESC, ID_PIECE DESC"),
                                      {}, {});
}

struct TxRecherche {
    TxCompteurs Lu;
    TxCompteurs Cles; // the key statement alone
    double Temps = 0;
    int Lignes = 0;
};

TxRecherche ChercherFacture(const QString& numero)
{
    Rouvrir();
    TxVueFactures vue;
    vue.SetCle(QStringLiteral("VENTES.FACTURES"));
    Afficher(vue);
    vue.Activer();
    (void)vue.Grille()->grab();
    TxRecherche r;
    const TxCompteurs avant = Compteurs(QStringLiteral("PIECES_VENTE"));
    QElapsedTimer montre;
    montre.start();
    for (const auto& c : vue.Source()->Colonnes())
        c->Filtre.clear();
    vue.Source()->Colonne(QStringLiteral("NUMERO"))->Filtre = numero;
    if (DirePlans) {
        QVariantList v;
        DirePlan("facture par son numéro, clés", vue.Source()->RequeteCles(v));
    }
    vue.Rafraichir();
    r.Lignes = vue.Source()->NbLignes();
    (void)vue.Grille()->grab();
    r.Temps = montre.elapsed() / 1000.0;
    r.Lu = Ecart(avant, Compteurs(QStringLiteral("PIECES_VENTE")));
    // The search's own statement, the keys, alone.
    QVariantList v;
    const QString sql = vue.Source()->RequeteCles(v);
    const TxCompteurs avantCles = Compteurs(QStringLiteral("PIECES_VENTE"));
    {
        std::unique_ptr<fb::Transaction> t = Connexion().TransactionLecture();
        {
            TxRequete q(Connexion(), *t, sql);
            q.LierPositions(v);
            for (bool l = q.Ouvrir(); l; l = q.Suivant())
                ;
        }
        t->Annuler();
    }
    r.Cles = Ecart(avantCles, Compteurs(QStringLiteral("PIECES_VENTE")));
    return r;
}

QString DevisCherche()
{
    // A quote of five years ago.
    return Connexion().ScalaireChaine(QStringLiteral("SELECT FIRST 1 NUMERO FROM PIECES_VENTE WHERE TYPE_PIECE = 'DEVCLI' "
                                                     "AND DATE_PIECE <= DATEADD(-5 YEAR TO CURRENT_DATE) ORDER BY DATE_PIECE DESC, ID_PIECE DESC"),
                                      {}, {});
}

// The quotes, whatever their dates, searched by a number: the pages the
// keys' statement reads alone.
TxRecherche ChercherDevis(const QString& numero)
{
    Rouvrir();
    TxVueDevis vue;
    vue.SetCle(QStringLiteral("VENTES.DEVIS"));
    Afficher(vue);
    vue.Activer();
    Attendre([&] { return !vue.Source()->LectureEnCours(); });
    TxRecherche r;
    QElapsedTimer montre;
    montre.start();
    for (const auto& c : vue.Source()->Colonnes())
        c->Filtre.clear();
    vue.Source()->Colonne(QStringLiteral("NUMERO"))->Filtre = numero;
    QVariantList v;
    const QString sql = vue.Source()->RequeteCles(v);
    if (DirePlans)
        DirePlan("devis par son numéro, clés", sql);
    const TxCompteurs avant = Compteurs(QStringLiteral("PIECES_VENTE"));
    {
        std::unique_ptr<fb::Transaction> t = Connexion().TransactionLecture();
        {
            TxRequete q(Connexion(), *t, sql);
            q.LierPositions(v);
            for (bool l = q.Ouvrir(); l; l = q.Suivant())
                ++r.Lignes;
        }
        t->Annuler();
    }
    r.Cles = Ecart(avant, Compteurs(QStringLiteral("PIECES_VENTE")));
    r.Temps = montre.elapsed() / 1000.0;
    return r;
}

struct TxOuverture {
    TxCompteurs Lu;
    double Temps = 0;
};

TxOuverture OuvrirFactures()
{
    Rouvrir();
    TxOuverture r;
    const TxCompteurs avant = Compteurs(QStringLiteral("PIECES_VENTE"));
    QElapsedTimer montre;
    montre.start();
    TxVueFactures vue;
    vue.SetCle(QStringLiteral("VENTES.FACTURES"));
    Afficher(vue);
    vue.Activer();
    Attendre([&] { return !vue.Source()->LectureEnCours(); });
    (void)vue.Grille()->grab();
    r.Temps = montre.elapsed() / 1000.0;
    r.Lu = Ecart(avant, Compteurs(QStringLiteral("PIECES_VENTE")));
    if (DirePlans) {
        QVariantList v;
        DirePlan("factures sur 12 mois, clés", vue.Source()->RequeteCles(v));
    }
    return r;
}

struct TxDevisOuverts {
    double Temps = 0;
    int Effacees = 0; // paints without rows once shown, up to settled
};

// The quotes, whatever their dates, up to their first page painted; then
// to every key read.
TxDevisOuverts OuvrirDevis()
{
    TxDevisOuverts r;
    QElapsedTimer montre;
    montre.start();
    TxVueDevis vue;
    vue.SetCle(QStringLiteral("VENTES.DEVIS"));
    TxCompteurPeintures peintures(vue.Source(), vue.Grille());
    Afficher(vue);
    vue.Activer();
    Attendre([&] { return vue.Source()->NbLignesLues() >= 30 || !vue.Source()->LectureEnCours(); });
    peintures.Saisir(vue.Grille());
    r.Temps = montre.elapsed() / 1000.0;
    Attendre([&] { return !vue.Source()->LectureEnCours() && !vue.Grille()->MinuterieActive(); });
    QCoreApplication::processEvents();
    r.Effacees = peintures.Effacees;
    if (DirePlans) {
        QVariantList v;
        DirePlan("devis, clés", vue.Source()->RequeteCles(v));
    }
    return r;
}

// --- Accounting transfer --------------------------------------------------------------------

struct TxTransfert {
    TxCompteurs Lu;
    double Temps = 0;
    qint64 DuMois = 0;
};

TxTransfert TransfererMois()
{
    Rouvrir();
    const QDate aujourdhui = QDate::currentDate();
    const QDate debut = QDate(aujourdhui.year(), aujourdhui.month(), 1).addMonths(-2);
    const DateHeure du = DateHeure::Depuis(debut), au = DateHeure::Depuis(debut.addMonths(1).addDays(-1));
    TxTransfert r;
    r.DuMois = Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE DATE_PIECE BETWEEN ? AND ?"),
                                         {debut, debut.addMonths(1).addDays(-1)}, 0);
    const TxCompteurs avant = Compteurs(QStringLiteral("PIECES_VENTE"));
    QElapsedTimer montre;
    montre.start();
    TxPreparateur preparateur(du, au, false);
    if (DirePlans)
        DirePlan("transfert comptable d'un mois, documents", preparateur.SqlPieces(false));
    const TxPreparationTransfert p = preparateur.Executer();
    r.Temps = montre.elapsed() / 1000.0;
    r.Lu = Ecart(avant, Compteurs(QStringLiteral("PIECES_VENTE")));
    if (p.Ecritures.isEmpty())
        std::fprintf(stderr, "Transfert comptable du mois : aucune écriture (%s)\n", qPrintable(p.Erreurs.join(u' ')));
    return r;
}

// --- Vehicles --------------------------------------------------------------------------------

struct TxVehiculesOuverts {
    double Temps = 0;
    int Peintures = 0;
    int Effacees = 0; // paints without rows once shown, up to settled
    int Lectures = 0; // key reads started
};

TxVehiculesOuverts OuvrirVehicules()
{
    TxVehiculesOuverts r;
    QElapsedTimer montre;
    montre.start();
    TxVueVehicules vue;
    vue.SetCle(QStringLiteral("VEHICULES.FICHIER"));
    TxCompteurPeintures peintures(vue.Source(), vue.Grille());
    Afficher(vue);
    vue.Activer();
    Attendre([&] { return vue.Source()->NbLignesLues() >= 30 || !vue.Source()->LectureEnCours(); });
    (void)vue.Grille()->grab();
    r.Temps = montre.elapsed() / 1000.0;
    r.Peintures = peintures.SansLignes;
    Attendre([&] { return !vue.Source()->LectureEnCours() && !vue.Grille()->MinuterieActive(); });
    QCoreApplication::processEvents();
    r.Effacees = peintures.Effacees;
    r.Lectures = vue.Source()->NumeroLectureFond();
    if (DirePlans) {
        QVariantList v;
        DirePlan("véhicules, clés", vue.Source()->RequeteCles(v));
    }
    return r;
}

// --- Customers ------------------------------------------------------------------------------

struct TxClientsOuverts {
    double Temps = 0;
    double Posee = 0; // every key read, the footer settled
    int Peintures = 0; // paints of the grid up to settled
    int Effacees = 0;  // paints without rows once shown
};

TxClientsOuverts OuvrirClients()
{
    TxClientsOuverts r;
    QElapsedTimer montre;
    montre.start();
    TxVueClients vue;
    vue.SetCle(QStringLiteral("TIERS.CLIENTS"));
    TxCompteurPeintures peintures(vue.Source(), vue.Grille());
    Afficher(vue);
    vue.Activer();
    Attendre([&] { return vue.Source()->NbLignesLues() >= 30 || !vue.Source()->LectureEnCours(); });
    peintures.Saisir(vue.Grille());
    r.Temps = montre.elapsed() / 1000.0;
    Attendre([&] { return !vue.Source()->LectureEnCours() && !vue.Grille()->MinuterieActive(); });
    QCoreApplication::processEvents();
    r.Posee = montre.elapsed() / 1000.0;
    r.Peintures = peintures.Toutes;
    r.Effacees = peintures.Effacees;
    if (DirePlans) {
        QVariantList v;
        DirePlan("clients, clés", vue.Source()->RequeteCles(v));
    }
    return r;
}

// --- Statistics ----------------------------------------------------------------------------

// A statistics screen (its key) opened on its twelve months (and P-1),
// until its grid shows the result.
double StatistiquesDouzeMois(const QString& cle)
{
    Rouvrir();
    QElapsedTimer montre;
    montre.start();
    TxVueStatistiques vue;
    vue.SetCle(cle);
    Afficher(vue);
    vue.Activer();
    Attendre([&] { return !vue.EnCalcul(); });
    (void)vue.grab();
    const double s = montre.elapsed() / 1000.0;
    if (DirePlans) {
        const TxDemandeStat& d = vue.Demande();
        DateHeure du, au;
        TxStatistiques::PeriodeP1(d.Periode, du, au);
        const QString composes = TxStatistiques::Composes();
        const QByteArray n = cle.toUtf8();
        if (TxStatistiques::MoisAvecAxe(d)) {
            DirePlan((n + ", douze mois, axe et mois d'un coup").constData(), TxStatistiques::SqlAvecMois(d, du, au, true, composes));
        } else {
            DirePlan((n + ", douze mois, mois").constData(), TxStatistiques::Sql(d, asMois, du, au, false, composes));
            DirePlan((n + ", douze mois, axe").constData(), TxStatistiques::Sql(d, d.Axe, du, au, true, composes));
        }
    }
    return s;
}

struct TxStatsEcran {
    double Temps = 0;
    double PlusLongArret = 0; // the longest time the screen's progress stays still
    int Etapes = 0;
};

// The customers' screen on the ten years (and P-1 before them), the period
// typed as the user types it, until its grid shows the result; its progress
// watched meanwhile.
TxStatsEcran StatistiquesDixAnsEcran()
{
    Rouvrir();
    TxStatsEcran r;
    TxVueStatistiques vue;
    vue.SetCle(QStringLiteral("STATS.CLIENTS"));
    Afficher(vue);
    vue.Activer();
    Attendre([&] { return !vue.EnCalcul(); });
    const QDate auj = QDate::currentDate();
    vue.ListePeriode()->ChoisirCode(QStringLiteral("LIBRE"));
    Attendre([&] { return !vue.EnCalcul(); });
    QElapsedTimer montre;
    montre.start();
    vue.ChampDu()->SetValeur(DateHeure::Depuis(auj.addYears(-10)));
    vue.ChampAu()->SetValeur(DateHeure::Depuis(auj));
    vue.ChampAu()->OnValider(vue.ChampAu());
    int progression = vue.Progression();
    double avant = 0;
    Attendre([&] {
        if (vue.Progression() != progression) {
            progression = vue.Progression();
            const double t = montre.elapsed() / 1000.0;
            r.PlusLongArret = std::max(r.PlusLongArret, t - avant);
            avant = t;
            ++r.Etapes;
        }
        return !vue.EnCalcul();
    });
    (void)vue.grab();
    r.Temps = montre.elapsed() / 1000.0;
    r.PlusLongArret = std::max(r.PlusLongArret, r.Temps - avant);
    return r;
}

// The engine alone over the screen's twelve months by article (and P-1).
double CalculDouzeMois()
{
    Rouvrir();
    QElapsedTimer montre;
    montre.start();
    const TxResultatStat r = TxStatistiques::Calculer(TxDemandeStat());
    (void)r;
    return montre.elapsed() / 1000.0;
}

struct TxDixAns {
    double Calcul = 0;  // the engine, year after year
    double EnUnCoup = 0; // its two statements over the whole, read to their end
    int Tranches = 0;
};

// The engine over the ten years by article (and P-1 before them), against
// its two statements read over the whole at once.
TxDixAns StatistiquesDixAns()
{
    TxDixAns r;
    TxDemandeStat d;
    const QDate auj = QDate::currentDate();
    d.Periode = TxPeriode::Par(cpLibre, DateHeure::Depuis(auj.addYears(-10)), DateHeure::Depuis(auj));
    DateHeure du, au;
    TxStatistiques::PeriodeP1(d.Periode, du, au);
    r.Tranches = int(TxStatistiques::Tranches(d.Periode, du, au, TxStatistiques::MoisMinTranches(d)).size());
    Rouvrir();
    QElapsedTimer montre;
    montre.start();
    (void)TxStatistiques::Calculer(d);
    r.Calcul = montre.elapsed() / 1000.0;
    Rouvrir();
    montre.restart();
    const QString composes = TxStatistiques::Composes();
    for (const QString& sql : {TxStatistiques::Sql(d, asMois, du, au, false, composes), TxStatistiques::Sql(d, asArticle, du, au, true, composes)}) {
        std::unique_ptr<fb::Transaction> t = Connexion().TransactionLecture();
        {
            TxRequete q(Connexion(), *t, sql);
            for (bool l = q.Ouvrir(); l; l = q.Suivant())
                ;
        }
        t->Annuler();
    }
    r.EnUnCoup = montre.elapsed() / 1000.0;
    return r;
}

template <typename T>
T Meilleur(const std::function<T()>& f, const std::function<double(const T&)>& temps)
{
    DirePlans = true;
    T m = f();
    DirePlans = false;
    for (int i = 1; i < NbTours; ++i) {
        const T t = f();
        if (temps(t) < temps(m))
            m = t;
    }
    return m;
}

} // namespace

namespace {

// Every measure on one shape of the dossier.
bool Mesurer(const mesure::TxTailleDixAns& taille, mesure::TxFormeDixAns forme)
{
    QTemporaryDir dossier;
    const QString chemin = mesure::CopieDossierDixAns(taille, dossier.path(), forme);
    if (chemin.isEmpty() || !mesure::OuvrirDixAns(chemin))
        return false;
    // The statistics as the program keeps them once it has opened the
    // grown dossier (the kept one has those of the day it started).
    RecalculerStatistiquesIndex(Connexion());
    const QByteArray nom = mesure::NomDixAns(taille, forme).toUtf8();
    const char* t = nom.constData();

    // Rows and totals as a workstation reads them: in the background.
    LectureFondActive = true;
    const auto reglements = Meilleur<TxTempsListe>([] { return GesteReglements(SansFiltreDeDate); },
                                                   [](const TxTempsListe& x) { return x.Totaux; });
    std::printf("Règlements clients, %s, filtre de date effacé : lignes peintes en %.2f s (objectif : 1 au plus)\n", t, reglements.Lignes);
    std::printf("Règlements clients, %s, filtre de date effacé : totaux peints en %.2f s (objectif : 1 au plus)\n", t, reglements.Totaux);
    std::printf("Règlements clients, %s, filtre de date effacé : toutes les clés lues en %.2f s ; %d règlements, %.0f Mo de pages lues "
                "du fichier, %.0f Mo accédées\n",
                t, reglements.CompteFinal, reglements.Lignes_, reglements.Lu.Lectures / 1048576.0, reglements.Lu.Acces / 1048576.0);
    std::printf("Règlements clients, %s, filtre de date effacé : grille peinte sans ses lignes %d fois (objectif : 0 au plus)\n", t,
                reglements.Effacees);
    std::printf("Règlements clients, %s, filtre de date effacé : compte posé en %.2f s (objectif : 1 au plus)\n", t, reglements.Compte);
    std::printf("Règlements clients, %s, filtre de date effacé : comptes peints qui changent ensuite sans le dire %d (objectif : 0 au "
                "plus)\n",
                t, reglements.CompteFaux);
    if (!reglements.Coupes.isEmpty())
        std::printf("Règlements clients, %s : totaux coupés %s\n", t, reglements.Coupes.join(QStringLiteral(", ")).toUtf8().constData());
    std::printf("Règlements clients, %s, à 1360 x 768 : totaux coupés par leur colonne %lld (objectif : 0 au plus)\n", t,
                qlonglong(reglements.Coupes.size()));
    const auto tri = Meilleur<TxTempsListe>([] { return GesteReglements(TriParDate); }, [](const TxTempsListe& x) { return x.Totaux; });
    std::printf("Règlements clients, %s, triés par date sans filtre : lignes peintes en %.2f s (objectif : 1 au plus)\n", t, tri.Lignes);
    std::printf("Règlements clients, %s, triés par date sans filtre : totaux peints en %.2f s (objectif : 1 au plus)\n", t, tri.Totaux);
    std::printf("Règlements clients, %s, triés par date sans filtre : toutes les clés lues en %.2f s\n", t, tri.CompteFinal);
    std::printf("Règlements clients, %s, triés par date sans filtre : compte posé en %.2f s (objectif : 1 au plus)\n", t, tri.Compte);
    std::printf("Règlements clients, %s, triés par date sans filtre : vue déplacée après les lignes peintes %d fois (objectif : 0 au "
                "plus)\n",
                t, tri.VueDeplacee);

    // The first opening in a dossier also sets the vehicles' due dates once.
    const auto premiere = OuvrirVehicules();
    std::printf("Véhicules, %s, première ouverture du dossier : %.2f s, %d lectures des clés\n", t, premiere.Temps, premiere.Lectures);
    const auto vehicules = Meilleur<TxVehiculesOuverts>(OuvrirVehicules, [](const TxVehiculesOuverts& x) { return x.Temps; });
    std::printf("Véhicules, %s, ouverts jusqu'à la première page peinte : %.2f s (objectif : 1 au plus)\n", t, vehicules.Temps);
    std::printf("Véhicules, %s : grille peinte %d fois sans ses lignes avant la première page (objectif : 0 au plus)\n", t,
                vehicules.Peintures);
    std::printf("Véhicules, %s : grille peinte sans ses lignes après les avoir montrées %d fois (objectif : 0 au plus)\n", t,
                vehicules.Effacees);

    const auto clients = Meilleur<TxClientsOuverts>(OuvrirClients, [](const TxClientsOuverts& x) { return x.Posee; });
    std::printf("Clients, %s, posés (toutes leurs clés lues) en %.2f s\n", t, clients.Posee);
    std::printf("Clients, %s, ouverts jusqu'à la première page peinte : %.2f s (objectif : 1 au plus)\n", t, clients.Temps);
    std::printf("Clients, %s : grille peinte %d fois jusqu'à la liste posée (objectif : 1 au plus)\n", t, clients.Peintures);
    std::printf("Clients, %s : grille peinte sans ses lignes après les avoir montrées %d fois (objectif : 0 au plus)\n", t,
                clients.Effacees);

    const auto devis = Meilleur<TxDevisOuverts>(OuvrirDevis, [](const TxDevisOuverts& x) { return x.Temps; });
    std::printf("Devis, %s, toutes dates, ouverts jusqu'à la première page peinte : %.2f s (objectif : 0.5 au plus)\n", t,
                devis.Temps);
    std::printf("Devis, %s : grille peinte sans ses lignes après les avoir montrées %d fois (objectif : 0 au plus)\n", t,
                devis.Effacees);

    const double douze = Meilleur<double>([] { return StatistiquesDouzeMois(QStringLiteral("STATS.ARTICLES")); },
                                          [](const double& x) { return x; });
    std::printf("Statistiques des articles, %s, sur douze mois et leur période précédente : résultat affiché en %.2f s (objectif : 1 au "
                "plus)\n",
                t, douze);
    const double parClient = Meilleur<double>([] { return StatistiquesDouzeMois(QStringLiteral("STATS.CLIENTS")); },
                                              [](const double& x) { return x; });
    std::printf("Statistiques par client, %s, %s forfaits au catalogue, sur douze mois et leur période précédente : résultat affiché "
                "en %.2f s (objectif : 1 au plus)\n",
                t, qPrintable(QString::number(Connexion().ScalaireInt64(
                       QStringLiteral("SELECT COUNT(*) FROM ARTICLES WHERE TYPE_ARTICLE = 'COMPOSE'"), {}, 0))),
                parClient);
    const auto dixClients = Meilleur<TxStatsEcran>(StatistiquesDixAnsEcran, [](const TxStatsEcran& x) { return x.Temps; });
    std::printf("Statistiques par client, %s, sur les dix ans et leur période précédente : résultat affiché en %.2f s (objectif : 5 au "
                "plus)\n",
                t, dixClients.Temps);
    std::printf("Statistiques par client, %s, sur les dix ans, %d étapes dites : progression immobile au plus %.2f s (objectif : 1 au "
                "plus)\n",
                t, dixClients.Etapes, dixClients.PlusLongArret);
    const double calcul = Meilleur<double>(CalculDouzeMois, [](const double& x) { return x; });
    std::printf("Statistiques des articles, %s, sur douze mois et leur période précédente : calculées en %.2f s\n", t, calcul);
    const TxDixAns dix = StatistiquesDixAns();
    std::printf("Statistiques des articles, %s, sur les dix ans : calculées en %.2f s, %d tranches de mois ; "
                "leurs deux instructions sur le tout d'un coup %.2f s\n",
                t, dix.Calcul, dix.Tranches, dix.EnUnCoup);

    // Pages and rows counted on the process's own attachment.
    LectureFondActive = false;
    const QString numero = NumeroCherche();
    const auto recherche = Meilleur<TxRecherche>([&] { return ChercherFacture(numero); }, [](const TxRecherche& x) { return x.Temps; });
    std::printf("Facture %s cherchée par son numéro, %s : %d ligne, %.2f s, %lld pages lues du fichier, %lld documents lus par "
                "index, %lld sans\n",
                qPrintable(numero), t, recherche.Lignes, recherche.Temps, recherche.Lu.Lectures, recherche.Lu.Indexees,
                recherche.Lu.Sequentielles);
    std::printf("Facture cherchée par son numéro, %s : pages de la recherche (ses clés) %lld (objectif : 100 au plus)\n", t,
                recherche.Cles.Acces);
    std::printf("Facture cherchée par son numéro, %s : pages du geste entier (clés, page affichée) %lld\n", t, recherche.Lu.Acces);
    const QString numeroDevis = DevisCherche();
    const auto rechercheDevis =
        Meilleur<TxRecherche>([&] { return ChercherDevis(numeroDevis); }, [](const TxRecherche& x) { return x.Temps; });
    std::printf("Devis %s cherché par son numéro, %s : %d ligne, %lld documents lus par index, %lld sans\n", qPrintable(numeroDevis), t,
                rechercheDevis.Lignes, rechercheDevis.Cles.Indexees, rechercheDevis.Cles.Sequentielles);
    std::printf("Devis cherché par son numéro, %s : pages de la recherche (ses clés) %lld (objectif : 100 au plus)\n", t,
                rechercheDevis.Cles.Acces);

    const auto factures = Meilleur<TxOuverture>(OuvrirFactures, [](const TxOuverture& x) { return x.Temps; });
    std::printf("Factures ouvertes sur 12 mois, %s : %.2f s (objectif : 1 au plus)\n", t, factures.Temps);
    const qint64 sur12 = Connexion().ScalaireInt64(
        QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE IN ('FACCLI', 'ACOCLI') AND DATE_PIECE >= ?"),
        {QDate::currentDate().addMonths(-11).addDays(1 - QDate::currentDate().day())}, 0);
    std::printf("Factures ouvertes sur 12 mois, %s : %lld factures de la période, %lld documents lus par index, %lld sans, "
                "%lld pages accédées\n",
                t, sur12, factures.Lu.Indexees, factures.Lu.Sequentielles, factures.Lu.Acces);
    std::printf("Factures ouvertes sur 12 mois, %s : documents lus sur factures de la période %.2f (objectif : 1.5 au plus)\n", t,
                sur12 > 0 ? double(factures.Lu.Indexees + factures.Lu.Sequentielles) / double(sur12) : 0.0);

    const auto transfert = Meilleur<TxTransfert>(TransfererMois, [](const TxTransfert& x) { return x.Temps; });
    std::printf("Transfert comptable d'un mois, %s : %.2f s, %lld documents du mois, %lld lus par index, %lld sans\n", t,
                transfert.Temps, transfert.DuMois, transfert.Lu.Indexees, transfert.Lu.Sequentielles);
    std::printf("Transfert comptable d'un mois, %s : documents lus sur documents du mois %.2f (objectif : 1.5 au plus)\n", t,
                transfert.DuMois > 0 ? double(transfert.Lu.Indexees + transfert.Lu.Sequentielles) / double(transfert.DuMois) : 0.0);

    AttendreLecturesFond(20000);
    Session().Fermer();
    Connexion().Fermer();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxAvantApplication avant;
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    ForcerPixelsParPouce(96);
    mesure::InstallerAppuisDixAns();

    const mesure::TxTailleDixAns taille = mesure::TailleDemandee();
    for (const mesure::TxFormeDixAns forme : {mesure::TxFormeDixAns::Close, mesure::TxFormeDixAns::JamaisClose})
        if (!Mesurer(taille, forme))
            return 1;
    mesure::FermerConnexion();
    return 0;
}
