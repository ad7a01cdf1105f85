// The e-invoice list: two tabs over the deposit list's SELECTs, and the
// doors to the batch window, the window of one document and the status
// reading.
#include "screens/26-einvoicing/ListeFe.h"
#include "screens/26-einvoicing/FactureElectronique.h"
#include "screens/26-einvoicing/Lot.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "einvoice/DepotFe.h"
#include "einvoice/EvenementsFe.h"
#include "einvoice/Plateformes.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"

#include <QApplication>

namespace zov {

namespace {

// Serves both as the key of the rights checked here and as the screen key handed to the
// one-document window.
const QString CleFe = QStringLiteral("VENTES.FACTURE_ELECTRONIQUE");

// Scales a length given for 96 pixels per inch; the added 48 rounds to the nearest pixel. At 120
// per inch, 30 gives (3600 + 48) / 96 = 38, where plain division would give 37.
int A96(int valeur, int ppp) { return (valeur * ppp + 48) / 96; }

} // namespace

TxVueFactureElectronique::TxVueFactureElectronique(QWidget* parent) : TxVueConsultation(parent)
{
    SetTitre(Traduire("Facture électronique"));
    // The tabs come before Construire because SqlListe depends on the active one and PlacerEntete
    // uses FOnglets without a null test.
    FOnglets = new TZov_Sections(this);
    FOnglets->setObjectName(QStringLiteral("Onglets"));
    FOnglets->Ajouter(QStringLiteral("A_DEPOSER"), Traduire("À déposer"));
    FOnglets->Ajouter(QStringLiteral("DEPOSEES"), Traduire("Déposées"));
    FOnglets->OnChangement = [this](QObject*) { ChangementOnglet(); };
    Construire();
    MajBoutons();
}

QString TxVueFactureElectronique::NomSingulier() { return Traduire("document"); }
QString TxVueFactureElectronique::NomPluriel() { return Traduire("documents"); }

bool TxVueFactureElectronique::OngletDeposees() const
{
    // While the tabs do not exist yet, the list counts as being on "À déposer".
    return FOnglets && FOnglets->CleActive() == QLatin1String("DEPOSEES");
}

QString TxVueFactureElectronique::SqlListe()
{
    if (OngletDeposees())
        return SqlFacturesElectroniques(true);
    // UNION ALL matches columns by position, so both SELECTs must give the same number of columns
    // in the same order. Receipts carry negative keys, which keeps them apart from the documents
    // in the one ID column.
    return SqlFacturesElectroniques(false) + QStringLiteral(" UNION ALL ") + SqlEncaissementsADeclarer();
}

void TxVueFactureElectronique::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("NUMERO"), Traduire("Document"), tcTexte, 110, true, true);
    AjouterColonne(QStringLiteral("TYPE_LIB"), Traduire("Type"), tcTexte, 120);
    AjouterColonne(QStringLiteral("DATE_PIECE"), Traduire("Date"), tcDate, 100);
    // As wide as the customers' own list: the longest codes show whole.
    AjouterColonne(QStringLiteral("CLIENT"), Traduire("Client"), tcTexte, 160);
    AjouterColonne(QStringLiteral("NOM"), Traduire("Nom"), tcTexte, 200);
    AjouterColonne(QStringLiteral("TOTAL_TTC"), Traduire("TTC"), tcMontant, 110);
    AjouterColonne(QStringLiteral("VALIDATION"), Traduire("Validation"), tcTexte, 90);
    AjouterColonne(QStringLiteral("ETAT_FE"), Traduire("Facture électronique"), tcTexte, 230);
    AjouterColonne(QStringLiteral("PLATEFORME_FE"), Traduire("Plateforme"), tcTexte, 110);
    AjouterColonne(QStringLiteral("STATUT_FE"), Traduire("Dernier statut"), tcTexte, 150);
    AjouterColonne(QStringLiteral("STATUT_LE"), Traduire("Statut du"), tcDateHeure, 140);
    AjouterColonne(QStringLiteral("FORMAT_FE"), Traduire("Format"), tcTexte, 80, false);
    AjouterColonne(QStringLiteral("EMISE_LE"), Traduire("Émise le"), tcDateHeure, 140, false);
    AjouterColonne(QStringLiteral("DEPOSEE_LE"), Traduire("Déposée le"), tcDateHeure, 140, false);
}

void TxVueFactureElectronique::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    // The ID settles the order of rows that share a date, the latest key first.
    Source()->DefinirTri({{QStringLiteral("DATE_PIECE"), stDecroissant}, {QStringLiteral("ID"), stDecroissant}});
}

void TxVueFactureElectronique::AjouterBoutonsActions()
{
    AjouterBouton(QStringLiteral("DEPOSER"), Traduire("Déposer…"), GlypheFlecheDroite, TxGenreBouton::gbPrimaire);
    AjouterBouton(QStringLiteral("FE_PIECE"), Traduire("Facture électronique du document…"), GlypheDocument, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("RELEVER"), Traduire("Relever les statuts"), GlypheCourriel, TxGenreBouton::gbSecondaire);
}

int TxVueFactureElectronique::HauteurEntete() { return A96(36, PixelsParPouce(this)); }

void TxVueFactureElectronique::PlacerEntete(const QRect& r)
{
    FOnglets->setGeometry(r.left(), r.top(), r.width(), A96(30, PixelsParPouce(this)));
}

void TxVueFactureElectronique::Activer()
{
    TxVueFichier::Activer();
    MajBoutons();
}

void TxVueFactureElectronique::ChangementOnglet()
{
    // The SQL depends on the active tab, so it is built again and set as the source before the
    // reload; reloading alone would show the rows of the tab just left.
    ChangerSource(SqlListe(), ChampCle());
    Rafraichir();
    MajBoutons();
}

void TxVueFactureElectronique::MajBoutons()
{
    // Nothing is left to deposit on "Déposées", hence the button is off there whatever the rights.
    // The action itself asks only for dVoir: the batch window can be opened to look, and checks
    // dValider on its own buttons.
    if (TZov_Bouton* b = Bouton(QStringLiteral("DEPOSER")))
        b->setEnabled(!OngletDeposees() && Autorise(CleFe, dValider));
}

qint64 TxVueFactureElectronique::IdPieceCourante()
{
    const int ligne = Grille()->LigneCourante();
    if (ligne < 0)
        return 0;
    const qint64 cle = Source()->Cle(ligne).toLongLong();
    if (cle >= 0)
        return cle;
    // A negative key is a receipt: -57 stands for allocation 57, whose due date leads to the
    // invoice. If the allocation is gone, the empty default converts to 0, which callers take as
    // no document.
    return Connexion()
        .ScalaireChaine(QStringLiteral("SELECT E.ID_PIECE FROM REGLEMENTS_CLIENTS_AFFECTATIONS A JOIN PIECES_VENTE_ECHEANCES E "
                                       "ON E.ID_ECHEANCE = A.ID_ECHEANCE WHERE A.ID_AFFECTATION = ?"),
                        {QVariant::fromValue<qlonglong>(-cle)}, QString())
        .toLongLong();
}

bool TxVueFactureElectronique::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("DEPOSER")) {
        if (!ExigerDroit(CleFe, dVoir))
            return true;
        const int ligne = Grille()->LigneCourante();
        // The key keeps its sign here, unlike in IdPieceCourante, because the batch window has to
        // tell a receipt from a document.
        const qint64 courant = ligne < 0 ? 0 : Source()->Cle(ligne).toLongLong();
        // A single selected row does not count as a choice: it goes through as the current row,
        // and the batch window then shows everything that waits with that row ticked. From two
        // rows up, just the selection is shown.
        const QStringList choisies = Grille()->NbSelection() >= 2 ? Grille()->ClesSelectionnees() : QStringList();
        if (xDeposerDepuisListe(choisies, courant))
            Rafraichir();
        return true;
    }
    if (cle == QLatin1String("FE_PIECE")) {
        const qint64 id = IdPieceCourante();
        if (id <= 0)
            Informer(TraduirePhrase("Choisissez d'abord un document dans la liste."));
        else if (xOuvrirFactureElectronique(id, CleFe))
            Rafraichir();
        return true;
    }
    if (cle == QLatin1String("RELEVER")) {
        int n = 0;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            // The cursor is restored on both paths before a message opens, otherwise the hourglass
            // would stay over the dialog. The platform is looked at only afterwards, to choose the
            // wording: without one in service, n is not used.
            n = TxFluxFactures::Relever();
        } catch (const std::exception& e) {
            QApplication::restoreOverrideCursor();
            MontrerException(e, {}, EchecDe(Traduire("Le relevé"), TxObjet::Les(Traduire("statuts"))));
            return true;
        }
        QApplication::restoreOverrideCursor();
        if (!TxPlateformes::Lire().EnService()) {
            Informer(TraduirePhrase("Le dossier dépose ses factures à la main : les statuts se saisissent dans la facture électronique "
                              "de chaque document."));
        } else if (n > 0) {
            Informer(Denombrer(n, QStringLiteral("%d statut nouveau relevé."), QStringLiteral("%d statuts nouveaux relevés.")));
            Rafraichir();
        } else {
            Informer(TraduirePhrase("Rien de nouveau chez la plateforme."));
        }
        return true;
    }
    // True means the key was dealt with, even when the user lacked the right or the reading
    // failed; keys unknown here go on to the base list.
    return TxVueFichier::ExecuterAction(cle);
}

void TxVueFactureElectronique::OuvrirSansFiche(int)
{
    // Activating a row without a document does nothing, whereas the FE_PIECE button explains what
    // to choose.
    const qint64 id = IdPieceCourante();
    if (id > 0 && xOuvrirFactureElectronique(id, CleFe))
        Rafraichir();
}

} // namespace zov
