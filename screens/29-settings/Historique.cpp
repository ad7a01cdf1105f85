/*
 * Shows the logged events of one record in a list, with the full text of the chosen event
 * underneath. The events are read into FEvts on each activation or refresh; the model holds only a
 * row count and asks the view for each cell, so FEvts and that count must change together. A
 * change of current row goes to LigneChangee, which writes the detail. Placer shares the height
 * between the two parts.
 */
#include "screens/29-settings/Historique.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "platform/rtl/Texte.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"
#include "ui/foundation/MessagesErreur.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTableView>

namespace zov {

namespace {

struct ColonneHistorique {
    const char* Cle;
    const char* Titre;
    int Largeur;
};
// The order here is the column number used by LireCellule's switch, so adding or moving a column
// means changing both.
const ColonneHistorique Colonnes[] = {
    {"QUAND", "Quand", 150}, {"QUI", "Utilisateur", 160}, {"ACTION", "Action", 130},
    {"TABLE", "Table", 170}, {"RESUME", "Détail", 360},
};
constexpr int NbColonnes = int(std::size(Colonnes));

QString Horodatage(const DateHeure& d) { return d.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

} // namespace

// The list, with its text when there is no event.
class TxTableauHistorique : public QTableView {
public:
    using QTableView::QTableView;
    QString MessageVide;

protected:
    // The base class paints first, then the text goes over the empty viewport. Nothing is added as
    // soon as the model has a row.
    void paintEvent(QPaintEvent* e) override
    {
        QTableView::paintEvent(e);
        if (!model() || model()->rowCount() > 0 || MessageVide.isEmpty())
            return;
        QPainter p(viewport());
        p.setPen(VersQColor(Couleurs().TexteFaible));
        p.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   MessageVide);
    }
};

// The list's cells, read on demand from the view.
class TxModeleHistorique : public QAbstractTableModel {
public:
    explicit TxModeleHistorique(TxVueHistorique* vue) : QAbstractTableModel(vue), FVue(vue) {}
    // The table is flat: a valid parent is a cell, and a cell has no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : FNb; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : NbColonnes; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole || !i.isValid())
            return {};
        return FVue->LireCellule(i.row(), i.column());
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < NbColonnes)
            return Traduire(QString::fromUtf8(Colonnes[section].Titre));
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    // The reset makes the table read everything again, and also drops its current row, which
    // Montrer puts back. A negative count is taken as zero.
    void DefinirNbLignes(int n)
    {
        beginResetModel();
        FNb = std::max(n, 0);
        endResetModel();
    }

private:
    TxVueHistorique* FVue;
    int FNb = 0;
};

// One key per record: table clients with id 42 gives HISTORIQUE#CLIENTS#42. The table name is put
// in upper case, so its spelling does not lead to two keys for the same record.
QString TxVueHistorique::CleFenetre(const QString& table, int64_t id)
{
    return QStringLiteral("HISTORIQUE#") + QLocale().toUpper(table) + u'#' + QString::number(id);
}

TxVueHistorique* TxVueHistorique::CreerPour(QWidget* proprietaire, const QString& table, int64_t id, const QString& libelle)
{
    return new TxVueHistorique(proprietaire, table, id, libelle);
}

TxVueHistorique::TxVueHistorique(QWidget* proprietaire, const QString& table, int64_t id, const QString& libelle)
    : TxVue(proprietaire), FTable(QLocale().toUpper(table)), FId(id), FLibelle(libelle)
{
    SetTitre(Format(Traduire("Historique de %s"), {libelle}));
    SetCle(CleFenetre(table, id));

    FEti = new TZov_Etiquette(this);
    FEti->SetRole(TxRoleTexte::rtFaible);
    FEti->SetMultiligne(true);
    FEti->SetTexte(Traduire("Tout ce qui est arrivé à cette fiche, y compris ses adresses, contacts et coordonnées, le plus "
                            "récent en premier. Choisissez une ligne pour lire le détail."));

    const int ppp = PixelsParPouce(this);
    FModele = new TxModeleHistorique(this);
    auto* tab = new TxTableauHistorique(this);
    tab->MessageVide = Traduire("Aucun événement enregistré pour cette fiche.");
    FTab = tab;
    FTab->setObjectName(QStringLiteral("Evenements"));
    // The model is set before the column widths and the selection connection: the header has no
    // sections without it, and setting a model gives the table a new selection model, which would
    // leave an earlier connection on the old one.
    FTab->setModel(FModele);
    FTab->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTab->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTab->setSelectionMode(QAbstractItemView::SingleSelection);
    FTab->verticalHeader()->hide();
    FTab->setWordWrap(false);
    FTab->setAlternatingRowColors(true);
    FTab->horizontalHeader()->setStretchLastSection(true);
    FTab->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FTab->setFont(PolicePour(Polices().Nom, Polices().Taille, false, ppp));
    for (int c = 0; c < NbColonnes; ++c)
        FTab->setColumnWidth(c, zov::Echelle(Colonnes[c].Largeur, ppp));
    FTab->verticalHeader()->setDefaultSectionSize(zov::Echelle(28, ppp));
    FTab->verticalHeader()->setMinimumSectionSize(zov::Echelle(20, ppp));
    // An invalid index, as when the list empties, becomes row -1, which clears the detail.
    connect(FTab->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& courant, const QModelIndex&) { LigneChangee(courant.isValid() ? courant.row() : -1); });

    FDetail = new QPlainTextEdit(this);
    FDetail->setObjectName(QStringLiteral("Detail"));
    FDetail->setReadOnly(true);
    FDetail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FDetail->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette pal = FDetail->palette();
    pal.setColor(QPalette::Base, VersQColor(Couleurs().Surface));
    pal.setColor(QPalette::Text, VersQColor(Couleurs().Texte));
    FDetail->setPalette(pal);
    FDetail->setFont(PolicePour(Polices().Nom, Polices().Taille, false, ppp));
    Placer();
}

void TxVueHistorique::Activer()
{
    TxVue::Activer();
    LireEvenements();
}

void TxVueHistorique::Rafraichir() { LireEvenements(); }

QString TxVueHistorique::TitreOnglet() { return Traduire("Historique"); }

void TxVueHistorique::LireEvenements()
{
    QVector<TxEvenementJournal> lus;
    try {
        lus = HistoriqueFiche(FTable, FId);
    } catch (const std::exception& e) {
        // After a failed read the old events are removed before the error is shown, so that the
        // window does not present them as current.
        FEvts.clear();
        FModele->DefinirNbLignes(0);
        LigneChangee(-1);
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::L(Traduire("historique"))));
        return;
    }
    Montrer(lus);
}

void TxVueHistorique::Montrer(const QVector<TxEvenementJournal>& evenements)
{
    // The row chosen before stays chosen (each activation reads again).
    const int avant = FTab->currentIndex().isValid() ? FTab->currentIndex().row() : 0;
    FEvts = evenements;
    FModele->DefinirNbLignes(int(FEvts.size()));
    // Choosing by position: row 7 stays row 7 if there are enough events, but with only 5 left the
    // choice returns to row 0.
    if (!FEvts.isEmpty())
        FTab->setCurrentIndex(FModele->index(avant < FEvts.size() ? avant : 0, 0));
    // Called directly as well, because an empty list sets no current row and the detail must still
    // be cleared.
    LigneChangee(FTab->currentIndex().isValid() ? FTab->currentIndex().row() : -1);
    FTab->viewport()->update();
}

// Called by the model for each visible cell. A row or column out of range gives an empty text.
QString TxVueHistorique::LireCellule(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= FEvts.size())
        return {};
    const TxEvenementJournal& e = FEvts[ligne];
    switch (colonne) {
    case 0:
        return Horodatage(e.Quand);
    case 1:
        return e.Utilisateur;
    case 2:
        return Traduire(e.ActionLisible());
    case 3:
        return e.Table_;
    case 4:
        return e.Resume();
    default:
        return {};
    }
}

void TxVueHistorique::LigneChangee(int ligne)
{
    if (ligne < 0 || ligne >= FEvts.size()) {
        FDetail->clear();
        return;
    }
    const TxEvenementJournal& e = FEvts[ligne];
    // Heading of the detail: date, user and workstation, then action, table and target. The target
    // number is written only when positive, for instance #42.
    QString t = Format(QStringLiteral("%s  -  %s  -  %s"), {Horodatage(e.Quand), e.Utilisateur, e.Poste})
        + QStringLiteral("\r\n")
        + Format(QStringLiteral("%s  %s  %s"), {Traduire(e.ActionLisible()), e.Table_,
                                                e.IdCible > 0 ? u'#' + QString::number(e.IdCible) : QString()});
    if (!e.Fonction.isEmpty())
        t += QStringLiteral("\r\n") + Traduire("Écran : ") + e.Fonction;
    t += QStringLiteral("\r\n\r\n");
    QString detail = e.Detail;
    detail.replace(u'\n', QStringLiteral("\r\n"));
    t += Rogner(detail);
    // The editor keeps one line per CR LF pair.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    FDetail->setPlainText(t);
}

// The cast holds because the constructor always puts a TxTableauHistorique in FTab.
QString TxVueHistorique::MessageVide() const { return static_cast<TxTableauHistorique*>(FTab)->MessageVide; }

// The header may not have been laid out yet and then has too small a height, so its size hint
// serves as a minimum.
int TxVueHistorique::HEnTete() const
{
    return std::max(FTab->horizontalHeader()->height(), FTab->horizontalHeader()->sizeHint().height());
}

int TxVueHistorique::HLigne() const { return FTab->verticalHeader()->defaultSectionSize(); }

void TxVueHistorique::resizeEvent(QResizeEvent* e)
{
    TxVue::resizeEvent(e);
    Placer();
}

void TxVueHistorique::Placer()
{
    // The detail is the last child created, so its presence means that the label and the list can
    // be placed too.
    if (!FDetail)
        return;
    const int m = Echelle(16);
    const int w = width() - 2 * m;
    const int h = height();
    FEti->setGeometry(m, m, w, Echelle(36));
    const int y = m + Echelle(42);
    const int reste = h - y - m - Echelle(8);
    // The list's frame holds the header and the rows.
    const int cadre = 2 * FTab->frameWidth();
    // The list gets three fifths of the height left, but never less than its header and three
    // rows. With 500 left it takes 300; with 100 left, a 30 header, 28 rows and a frame of 2, it
    // takes 116.
    const int hListe = std::max(reste * 3 / 5, HEnTete() + 3 * HLigne() + cadre);
    FTab->setGeometry(m, y, w, hListe);
    const int y2 = y + hListe + Echelle(8);
    // In a very low window the list's minimum can use up all the height; the detail then gets zero
    // rather than a negative height.
    FDetail->setGeometry(m, y2, w, std::max(h - y2 - m, 0));
}

} // namespace zov
