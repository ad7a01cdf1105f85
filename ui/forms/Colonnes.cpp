/*
 * Turns a catalogue of columns and a saved choice into an ordered list of keys, and lets the user
 * edit that list in a dialog. The dialog works on two parallel lists, FCles for the order and
 * FRetenues for what is shown, which the grid reads and writes through callbacks. Imposed columns
 * form an unbroken block at the head of FCles, and the moves keep it so. The caller's choice is
 * replaced only after the dialog closes with mrOk.
 */
#include "ui/forms/Colonnes.h"

#include "core/Langue.h"
#include "core/Types.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Theme.h"

namespace zov {

namespace {

bool Meme(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The pointer returned points into the catalogue, so it holds only while that vector lives
// unchanged; nullptr for an unknown key.
const TxColonneTableau* Trouver(const QVector<TxColonneTableau>& catalogue, const QString& cle)
{
    for (const TxColonneTableau& c : catalogue)
        if (Meme(c.Cle, cle))
            return &c;
    return nullptr;
}

bool Contient(const QStringList& l, const QString& cle)
{
    return l.contains(cle, Qt::CaseInsensitive);
}

} // namespace

QString JoindreColonnes(const QStringList& cles) { return cles.join(u'|'); }

QStringList SeparerColonnes(const QString& texte)
{
    const QString t = Rogner(texte);
    if (t.isEmpty())
        return {};
    return t.split(u'|', Qt::SkipEmptyParts);
}

// With A imposed and B, C, D free, the choice "c", "A", "C", "x" gives A, C: A is already in, the
// second C is a duplicate and x is unknown. The catalogue's spelling of a key is kept, not the
// choice's.
QStringList AppliquerColonnes(const QVector<TxColonneTableau>& catalogue, const QStringList& choix)
{
    QStringList r;
    for (const TxColonneTableau& c : catalogue)
        if (c.Fixe)
            r << c.Cle;
    for (const QString& cle : choix) {
        const TxColonneTableau* c = Trouver(catalogue, cle);
        if (c && !c->Fixe && !Contient(r, c->Cle))
            r << c->Cle;
    }
    return r;
}

TxPiloteColonnes::TxPiloteColonnes(const QVector<TxColonneTableau>& catalogue, const QStringList& choix)
    : FCatalogue(catalogue)
{
    // Shown columns come first, then the hidden ones in catalogue order, so that every column has
    // a row that can be switched on. With A imposed and B, C, D free, the choice "C" gives A, C,
    // B, D.
    FCles = AppliquerColonnes(catalogue, choix);
    for (const TxColonneTableau& c : catalogue)
        if (!Contient(FCles, c.Cle))
            FCles << c.Cle;
    // FRetenues must stay index for index with FCles; the two are filled here and swapped together
    // in Echanger.
    for (const QString& cle : FCles)
        FRetenues << (Imposee(cle) || Contient(choix, cle));

    FForm = CreerFenetreDialogue(Traduire(QStringLiteral("Colonnes")), 520, 520);
    auto* eti = AjouterEtiquette(FForm,
                                 Traduire(QStringLiteral("Les colonnes marquées « toujours » sont imposées et restent en "
                                                         "tête. Les autres se montrent, se cachent et se déplacent.")),
                                 20, 14, 480, TxRoleTexte::rtFaible);
    eti->SetMultiligne(true);
    const int ppp = PixelsParPouce(FForm);
    eti->setGeometry(Echelle(20, ppp), Echelle(14, ppp), Echelle(480, ppp), Echelle(40, ppp));
    FTab = new TZov_Tableau(FForm);
    FTab->setObjectName(QStringLiteral("Colonnes"));
    FTab->setGeometry(Echelle(20, ppp), Echelle(62, ppp), Echelle(480, ppp), Echelle(340, ppp));
    FTab->SetLignesLibres(false);
    FTab->SetMessageVide(Traduire(QStringLiteral("Aucune colonne.")));
    TxColonneTableau vu = ColonneTableau(QStringLiteral("VU"), Traduire(QStringLiteral("Affichée")), 140, ceListe);
    // The first text of each pair is the stored value, which Lire returns and Ecrire compares; it
    // stays untranslated, and only the second is for display.
    vu.Elements = {{QStringLiteral("Oui"), Traduire(QStringLiteral("Oui"))},
                   {QStringLiteral("Non"), Traduire(QStringLiteral("Non"))}};
    FTab->DefinirColonnes({ColonneTableau(QStringLiteral("TITRE"), Traduire(QStringLiteral("Colonne")), 320, ceFige), vu});
    FTab->SetNbLignes(int(FCles.size()));
    FTab->OnLireCellule = [this](QObject*, int r, int c) { return Lire(r, c); };
    FTab->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) { return Ecrire(r, c, v, m); };
    // Imposed and hidden rows are both drawn faint, leaving the normal colour to the columns the
    // user chose to show.
    FTab->OnCouleurLigne = [this](QObject*, int r, TColor& texte) {
        if (r >= 0 && r < FCles.size() && (Imposee(FCles[r]) || !FRetenues[r]))
            texte = Couleurs().TexteFaible;
    };
    TZov_Bouton* monter = AjouterBouton(FForm, Traduire(QStringLiteral("Monter")), 20, 412, 120, TxGenreBouton::gbDiscret);
    monter->setObjectName(QStringLiteral("Monter"));
    monter->SetGlyphe(GlypheChevronHaut);
    monter->OnClick = [this](QObject*) { Monter(); };
    TZov_Bouton* descendre =
        AjouterBouton(FForm, Traduire(QStringLiteral("Descendre")), 150, 412, 120, TxGenreBouton::gbDiscret);
    descendre->setObjectName(QStringLiteral("Descendre"));
    descendre->SetGlyphe(GlypheChevronBas);
    descendre->OnClick = [this](QObject*) { Descendre(); };
    TZov_Bouton* annuler = AjouterBouton(FForm, Traduire(QStringLiteral("Annuler")), 280, 462, 100, TxGenreBouton::gbSecondaire);
    annuler->setObjectName(QStringLiteral("Annuler"));
    annuler->SetModalResult(mrCancel);
    TZov_Bouton* valider =
        ToucheEnregistrer(AjouterBouton(FForm, Traduire(QStringLiteral("Valider")), 390, 462, 110, TxGenreBouton::gbPrimaire));
    valider->setObjectName(QStringLiteral("Valider"));
    // Unlike Annuler, this button has no modal result: the handler closes the dialog itself, and
    // only if ValiderSaisie accepts, otherwise the dialog stays open.
    valider->OnClick = [this](QObject*) {
        if (FTab->ValiderSaisie())
            FForm->done(mrOk);
    };
}

// The grid and the buttons are children of the form and go with it, along with the callbacks that
// hold this.
TxPiloteColonnes::~TxPiloteColonnes() { delete FForm; }

bool TxPiloteColonnes::Imposee(const QString& cle) const
{
    const TxColonneTableau* c = Trouver(FCatalogue, cle);
    return c && c->Fixe;
}

QString TxPiloteColonnes::Lire(int r, int c) const
{
    if (r < 0 || r >= FCles.size())
        return {};
    if (c == 0) {
        const TxColonneTableau* col = Trouver(FCatalogue, FCles[r]);
        return col ? col->Titre : FCles[r];
    }
    if (c == 1)
        return Imposee(FCles[r]) ? Traduire(QStringLiteral("toujours"))
                                 : (FRetenues[r] ? QStringLiteral("Oui") : QStringLiteral("Non"));
    return {};
}

// False means nothing was written; message is filled only for an imposed column, and stays empty
// for a wrong row or column.
bool TxPiloteColonnes::Ecrire(int r, int c, const QString& valeur, QString& message)
{
    message.clear();
    if (c != 1 || r < 0 || r >= FCles.size())
        return false;
    if (Imposee(FCles[r])) {
        message = Traduire(QStringLiteral("Cette colonne est imposée : elle ne se retire pas."));
        return false;
    }
    // Anything other than "Oui", whatever its case, hides the column, an empty text included.
    FRetenues[r] = Meme(Rogner(valeur), QStringLiteral("Oui"));
    FTab->Rafraichir();
    return true;
}

// Both rows must be free columns, which Monter and Descendre check beforehand. The cursor then
// follows the moved row to b, so that repeated clicks keep moving the same column.
void TxPiloteColonnes::Echanger(int a, int b)
{
    FCles.swapItemsAt(a, b);
    std::swap(FRetenues[a], FRetenues[b]);
    FTab->Rafraichir();
    FTab->AllerA(b, 0, false);
}

void TxPiloteColonnes::Monter()
{
    const int r = FTab->LigneCourante();
    // The row above is tested too, since the first free column must not climb into the imposed
    // block.
    if (r <= 0 || r >= FCles.size() || Imposee(FCles[r]) || Imposee(FCles[r - 1]))
        return;
    Echanger(r, r - 1);
}

void TxPiloteColonnes::Descendre()
{
    const int r = FTab->LigneCourante();
    // The row below needs no such test: imposed columns are all at the head, so nothing under a
    // free one is imposed.
    if (r < 0 || r >= FCles.size() - 1 || Imposee(FCles[r]))
        return;
    Echanger(r, r + 1);
}

QStringList TxPiloteColonnes::Resultat() const
{
    QStringList r;
    for (int i = 0; i < FCles.size(); ++i)
        if (Imposee(FCles[i]) || FRetenues[i])
            r << FCles[i];
    return r;
}

bool ChoisirColonnes(const QString& titre, const QVector<TxColonneTableau>& catalogue, QStringList& choix)
{
    if (catalogue.isEmpty())
        return false;
    TxPiloteColonnes p(catalogue, choix);
    p.Fenetre()->setWindowTitle(titre);
    if (MontrerModal(p.Fenetre()) != mrOk)
        return false;
    choix = p.Resultat();
    return true;
}

} // namespace zov
