/*
 * Turns message text with light markup into blocks and paints a conversation as scrollable
 * bubbles. xBlocs cuts a reply into blocks and xMorceaux splits text into plain and bold runs; the
 * user's own bubbles get the run step alone. Dessiner serves both for measuring and for painting,
 * so the two passes must break lines alike. HauteurTotale uses the measuring pass, MajBarre then
 * limits FDecalage and sets the bar, and paintEvent paints at the resulting width. FZones keeps
 * the bubbles' rectangles in unscrolled coordinates for the right-click menu.
 */
#include "screens/27-assistant/Discussion.h"

#include "core/Langue.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QWheelEvent>

#include <algorithm>

namespace zov {

namespace {

constexpr int Marge = 10;   // around the bubbles
constexpr int Interne = 10; // inside a bubble, left and right
constexpr int Vertical = 7; // inside a bubble, top and bottom

bool Blanc(QChar c) { return c.isSpace() || c.unicode() < 0x20; }

QString Rogne(const QString& s)
{
    int a = 0, b = int(s.size());
    while (a < b && Blanc(s[a]))
        ++a;
    while (b > a && Blanc(s[b - 1]))
        --b;
    return s.mid(a, b - a);
}

// A numbered item: one or two digits, then ". " or ") ".
bool EstNumero(const QString& l)
{
    if (l.size() <= 2 || !l[0].isDigit() || l[0].unicode() > 127)
        return false;
    int p1 = l.indexOf(QStringLiteral(". "));
    int p2 = l.indexOf(QStringLiteral(") "));
    // The nearer separator decides. "12. Total" gives p = 2 and passes, "2024. Bilan" gives 4 and
    // fails, and "3.5 kg" has no separator followed by a space, so p is -1.
    int p = p1 < 0 ? p2 : (p2 < 0 ? p1 : std::min(p1, p2));
    if (p != 1 && p != 2)
        return false;
    for (int i = 0; i < p; ++i)
        if (!l[i].isDigit() || l[i].unicode() > 127)
            return false;
    return true;
}

// Draws or measures runs of inline text; the height taken.
int DessinerMorceaux(QPainter& p, const QVector<TxMorceau>& morceaux, bool toutGras, int x, int y, int largeur,
                     int hauteurLigne, bool dessiner, int& largeurMax)
{
    // The pen moves the same way whether dessiner is set or not, so a measured height matches what
    // is painted for the same width. With no runs the result is still one line.
    int stylo = x;
    int lignes = 1;
    largeurMax = 0;
    QFont f = p.font();
    for (const TxMorceau& m : morceaux) {
        f.setBold(m.Gras || toutGras);
        p.setFont(f);
        const QFontMetrics fm(f);
        const QStringList mots = m.Texte.split(u' ');
        for (int i = 0; i < mots.size(); ++i) {
            QString piece = mots[i];
            if (i < mots.size() - 1)
                piece += u' ';
            if (piece.isEmpty())
                continue;
            const int w = fm.horizontalAdvance(piece);
            // A trailing space may overhang the edge. With x at 0, largeur 100 and stylo at 60, a
            // word 40 wide followed by a space still fits, since 60 + 40 is not above 100.
            const int sansBlanc = fm.horizontalAdvance(QString(piece).remove(QRegularExpression(QStringLiteral(" +$"))));
            // The test on stylo keeps a word wider than the line from leaving an empty line before
            // it; such a word stays whole.
            if (stylo != x && stylo + sansBlanc > x + largeur) {
                y += hauteurLigne;
                ++lignes;
                stylo = x;
                if (piece == QLatin1String(" "))
                    continue;
            }
            if (dessiner)
                p.drawText(QRect(stylo, y, w + 2, hauteurLigne), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, piece);
            largeurMax = std::max(largeurMax, stylo + w - x);
            stylo += w;
        }
    }
    f.setBold(false);
    p.setFont(f);
    return lignes * hauteurLigne;
}

} // namespace

QVector<TxMorceau> xMorceaux(const QString& texte)
{
    QVector<TxMorceau> r;
    // Text between double asterisks lands at the odd indexes, hence the bold flag below. Empty
    // pieces are skipped but still counted, which keeps the parity right when the text opens with
    // a marker; a marker left unclosed makes the rest bold.
    const QStringList pieces = QString(texte).remove(u'`').split(QStringLiteral("**"));
    for (int i = 0; i < pieces.size(); ++i)
        if (!pieces[i].isEmpty())
            r.push_back({pieces[i], i % 2 == 1});
    return r;
}

QString xSansMarques(const QString& texte) { return QString(texte).remove(QStringLiteral("**")).remove(u'`'); }

QStringList xCellules(const QString& ligne)
{
    QString l = Rogne(ligne);
    // Without removing the outer bars, the split would add an empty cell at each end: "| a | b |"
    // must give "a" and "b". Empty cells inside the row are kept, so the columns stay aligned.
    if (l.startsWith(u'|'))
        l.remove(0, 1);
    if (l.endsWith(u'|'))
        l.chop(1);
    QStringList r;
    for (const QString& c : l.split(u'|'))
        r << xSansMarques(Rogne(c));
    return r;
}

bool xLigneSeparation(const QStringList& cellules)
{
    if (cellules.isEmpty())
        return false;
    for (const QString& c : cellules) {
        if (c.isEmpty())
            return false;
        for (const QChar ch : c)
            if (ch != u'-' && ch != u':' && !ch.isSpace())
                return false;
    }
    return true;
}

// Needs at least one digit, with signs, separators, percent, euro and no-break spaces allowed
// around it: "1 250,50 €" is a number, "-" and "12 kg" are not. DessinerBlocs aligns cells to the
// right on this answer.
bool xEstNombre(const QString& texte)
{
    bool chiffre = false;
    for (const QChar ch : texte) {
        const char16_t u = ch.unicode();
        if (u >= u'0' && u <= u'9')
            chiffre = true;
        else if (!(u == u' ' || u == u'%' || u == u'+' || u == u',' || u == u'-' || u == u'.' || u == 0x00A0 || u == 0x202F
                   || u == 0x20AC))
            return false;
    }
    return chiffre;
}

QVector<TxBloc> xBlocs(const QString& texte)
{
    QString t = texte;
    // The pair goes first; otherwise one Windows line end would become two breaks and add a gap.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lignes = t.split(u'\n');
    QVector<TxBloc> r;
    for (int i = 0; i < lignes.size(); ++i) {
        const QString l = Rogne(lignes[i]);
        TxBloc b;
        if (l.isEmpty()) {
            // A run of blank lines gives one gap, and blank lines at the top give none.
            if (!r.isEmpty() && r.last().Genre != gbEspace) {
                b.Genre = gbEspace;
                r << b;
            }
            continue;
        }
        if (l.startsWith(u'|')) {
            b.Genre = gbTableau;
            int j = i;
            while (j < lignes.size() && Rogne(lignes[j]).startsWith(u'|')) {
                const QStringList c = xCellules(lignes[j]);
                // Separation rows are dropped, which leaves the header as row 0 for DessinerBlocs.
                if (!xLigneSeparation(c))
                    b.Lignes << c;
                ++j;
            }
            i = j - 1;
        } else if (l.startsWith(u'#')) {
            b.Genre = gbTitre;
            int k = 0;
            while (k < l.size() && l[k] == u'#')
                ++k;
            b.Morceaux = xMorceaux(Rogne(l.mid(k)));
        } else if (l.startsWith(QStringLiteral("- ")) || l.startsWith(QStringLiteral("* "))
                   || l.startsWith(QStringLiteral("• "))) {
            b.Genre = gbPuce;
            b.Marque = QStringLiteral("•");
            b.Morceaux = xMorceaux(Rogne(l.mid(2)));
        } else if (EstNumero(l)) {
            b.Genre = gbPuce;
            // EstNumero guarantees this space: "12) Payer" gives blanc = 3, the marker "12)" and
            // the text "Payer".
            const int blanc = int(l.indexOf(u' '));
            b.Marque = l.left(blanc);
            b.Morceaux = xMorceaux(Rogne(l.mid(blanc + 1)));
        } else {
            b.Morceaux = xMorceaux(l);
        }
        r << b;
    }
    return r;
}

TZov_Conversation::TZov_Conversation(QWidget* parent) : QWidget(parent)
{
    // Qt then no longer clears the background, so paintEvent has to fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FBarre = new TZov_Barre(this);
    FBarre->hide();
    FBarre->OnChange = [this](QObject*) {
        FDecalage = FBarre->Position();
        update();
    };
    FMenu = new QMenu(this);
    FCopierMessage = FMenu->addAction(Traduire(QStringLiteral("Copier ce message")));
    QObject::connect(FCopierMessage, &QAction::triggered, this, [this] {
        // The index dates from the right click, and the bubbles may have been replaced since.
        if (FBulleMenu >= 0 && FBulleMenu < FBulles.size())
            QGuiApplication::clipboard()->setText(TexteMessage(FBulleMenu));
    });
    QAction* tout = FMenu->addAction(Traduire(QStringLiteral("Copier toute la conversation")));
    QObject::connect(tout, &QAction::triggered, this, [this] { QGuiApplication::clipboard()->setText(TexteConversation()); });
}

int TZov_Conversation::E(int v) const { return Echelle(v, PixelsParPouce(this)); }

void TZov_Conversation::SetVide(const QString& v)
{
    if (FVide == v)
        return;
    FVide = v;
    update();
}

void TZov_Conversation::Poser(const QVector<TxBulle>& bulles, const QString& attente)
{
    // With the same number of bubbles and the same waiting text the call does nothing, which keeps
    // the reader's scroll position; otherwise the view goes to the end.
    if (bulles.size() == FBulles.size() && attente == FAttente)
        return;
    FBulles = bulles;
    FAttente = attente;
    AllerEnBas();
}

void TZov_Conversation::AllerEnBas()
{
    const int total = HauteurTotale();
    // Content of 900 in a view of 400 gives 500; content that fits gives 0. MajBarre comes after
    // because it hands the offset to the bar.
    FDecalage = std::max(0, total - height());
    MajBarre();
    update();
}

void TZov_Conversation::MajTheme()
{
    AppliquerThemeMenu(FMenu);
    update();
}

QString TZov_Conversation::TexteMessage(int index) const
{
    return index >= 0 && index < FBulles.size() ? xSansMarques(FBulles[index].Texte) : QString();
}

QString TZov_Conversation::TexteConversation() const
{
    // Notes and the waiting text are left out; each user message gets a "> " prefix, and the last
    // blank line is trimmed.
    QString t;
    for (const TxBulle& b : FBulles)
        t += (b.DeLUtilisateur ? QStringLiteral("> ") : QString()) + xSansMarques(b.Texte) + QStringLiteral("\r\n\r\n");
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t;
}

int TZov_Conversation::LargeurUtile(bool avecBarre) const
{
    return width() - 2 * E(Marge) - (avecBarre ? TZov_Barre::Epaisseur(PixelsParPouce(this)) : 0);
}

int TZov_Conversation::HauteurTotale()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    QPainter p(&image);
    const int total = Dessiner(p, LargeurUtile(false), false);
    // The bar takes width, so content too tall without it is measured again in the narrower space,
    // where more wrapping can make it taller.
    if (total <= height())
        return total;
    return Dessiner(p, LargeurUtile(true), false);
}

void TZov_Conversation::MajBarre()
{
    const int total = HauteurTotale();
    // wheelEvent changes FDecalage without limits and relies on this clamp; after a resize the
    // offset is brought back in range here as well.
    FDecalage = std::clamp(FDecalage, 0, std::max(0, total - height()));
    const bool besoin = FBarre->Regler(total, std::max(1, height()), FDecalage);
    const int ep = TZov_Barre::Epaisseur(PixelsParPouce(this));
    FBarre->setGeometry(width() - ep, 0, ep, height());
    FBarre->setVisible(besoin);
}

int TZov_Conversation::DessinerBlocs(QPainter& p, const QVector<TxBloc>& blocs, int x, int y, int largeur, bool dessiner,
                                      TColor couleur, int& largeurMax)
{
    const TxCouleursTheme& c = Couleurs();
    const int ppp = PixelsParPouce(this);
    const int h = FHauteurLigne;
    const int y0 = y;
    largeurMax = 0;
    for (const TxBloc& b : blocs) {
        const QFont f = PolicePour(Polices().Nom, Polices().Taille, b.Genre == gbTitre, ppp);
        p.setFont(f);
        p.setPen(VersQColor(couleur));
        int lm = 0;
        switch (b.Genre) {
        case gbParagraphe:
        case gbTitre:
            y += DessinerMorceaux(p, b.Morceaux, b.Genre == gbTitre, x, y, largeur, h, dessiner, lm);
            break;
        case gbPuce: {
            // The text hangs to the right of the marker, so wrapped lines line up; a wide marker
            // such as "12)" widens the indent beyond E(16) when it needs more.
            const int retrait = std::max(E(16), QFontMetrics(f).horizontalAdvance(b.Marque + QStringLiteral("  ")));
            if (dessiner)
                p.drawText(QRect(x + E(2), y, retrait, h), Qt::AlignLeft | Qt::AlignVCenter, b.Marque);
            y += DessinerMorceaux(p, b.Morceaux, false, x + retrait, y, largeur - retrait, h, dessiner, lm);
            lm += retrait;
            break;
        }
        case gbEspace:
            y += h / 2;
            break;
        case gbTableau: {
            int n = 0;
            for (const QStringList& l : b.Lignes)
                n = std::max(n, int(l.size()));
            if (n == 0)
                break;
            QFont gras = f;
            gras.setBold(true);
            QVector<int> w(n, E(24));
            for (int j = 0; j < b.Lignes.size(); ++j) {
                const QFontMetrics fm(j == 0 ? gras : f);
                for (int k = 0; k < b.Lignes[j].size(); ++k)
                    w[k] = std::max(w[k], fm.horizontalAdvance(b.Lignes[j][k]) + E(14));
            }
            int total = 0;
            for (int v : w)
                total += v;
            if (total > largeur) {
                const int avant = total;
                total = 0;
                for (int& v : w) {
                    // Columns shrink in proportion, down to a floor: with total 600 and largeur
                    // 300, a column of 200 becomes 100, and one of 40 would become 20 but is held
                    // at E(36). The floors can bring the sum above largeur again, hence the min on
                    // lm and on the rule's width.
                    v = std::max(E(36), int(qint64(v) * largeur / avant));
                    total += v;
                }
            }
            const int r = h + E(6);
            lm = std::min(total, largeur);
            TxMiseEnTable mise;
            mise.Largeurs = w;
            for (int j = 0; j < b.Lignes.size(); ++j) {
                QVector<Qt::Alignment> al;
                int cx = x;
                p.setFont(j == 0 ? gras : f);
                for (int k = 0; k < n; ++k) {
                    // A body cell follows its own content, while a header cell follows the first
                    // row under it, so a heading above amounts is right-aligned with them.
                    bool droite = false;
                    if (k < b.Lignes[j].size()) {
                        if (j > 0)
                            droite = xEstNombre(b.Lignes[j][k]);
                        else
                            droite = b.Lignes.size() >= 2 && k < b.Lignes[1].size() && xEstNombre(b.Lignes[1][k]);
                        if (dessiner) {
                            const QRect rc(cx + E(6), y, w[k] - E(12), r);
                            const QString texte = p.fontMetrics().elidedText(b.Lignes[j][k], Qt::ElideRight, rc.width());
                            p.setPen(VersQColor(couleur));
                            p.drawText(rc, (droite ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, texte);
                        }
                    }
                    al << (droite ? Qt::AlignRight : Qt::AlignLeft);
                    cx += w[k];
                }
                mise.Alignements << al;
                if (dessiner)
                    p.fillRect(QRect(x, y + r - 1, std::min(total, largeur), 1),
                               VersQColor(j == 0 ? c.BordureForte : c.Bordure));
                y += r;
            }
            // Kept only while painting, when Dessiner has just cleared the list; measuring passes
            // would add the same tables again.
            if (dessiner)
                FTables << mise;
            y += E(4);
            break;
        }
        }
        largeurMax = std::max(largeurMax, lm);
    }
    return y - y0;
}

int TZov_Conversation::Dessiner(QPainter& p, int W, bool dessiner)
{
    const TxCouleursTheme& c = Couleurs();
    const int ppp = PixelsParPouce(this);
    const QFont normale = PolicePour(Polices().Nom, Polices().Taille, false, ppp);
    p.setFont(normale);
    FHauteurLigne = QFontMetrics(normale).height() + 3;
    const int H = FHauteurLigne;
    const int P = E(Interne);
    const int m = E(Marge);
    const int v = E(Vertical);
    int y = m;
    // Rebuilt on measuring passes as well, one rectangle for each bubble in order, so that an
    // index in FZones is also an index in FBulles.
    FZones.clear();
    if (dessiner)
        FTables.clear();
    for (const TxBulle& b : FBulles) {
        QRect r;
        if (b.DeLUtilisateur) {
            // A user bubble takes at most four fifths of the width: W = 500 and P = 10 leave 380
            // for the text.
            const int M = (W * 4) / 5 - 2 * P;
            int u = 0;
            const QVector<TxMorceau> morceaux = xMorceaux(b.Texte);
            const int h = DessinerMorceaux(p, morceaux, false, 0, 0, M, H, false, u);
            const int interne = std::min(M, u);
            // Built from two corners, both included in a QRect, hence the - 1 on each axis; the
            // right edge sits at m + W - 1.
            r = QRect(QPoint(m + W - (interne + 2 * P), y), QPoint(m + W - 1, y + h + 2 * v - 1));
            if (dessiner) {
                const QRect vu = r.translated(0, -FDecalage);
                RemplirArrondi(p, vu, E(Mesures().RayonMoyen), c.AccentPale);
                p.setPen(VersQColor(c.Texte));
                DessinerMorceaux(p, morceaux, false, vu.left() + P, vu.top() + v, M, H, true, u);
            }
            y = r.bottom() + 1 + m;
        } else {
            const TColor couleur = b.Erreur ? c.Danger : c.Texte;
            const QVector<TxBloc> blocs = xBlocs(b.Texte);
            int u = 0;
            const int h = DessinerBlocs(p, blocs, 0, 0, W - 2 * P, false, couleur, u);
            const int largeur = std::min(W, u + 2 * P);
            r = QRect(m, y, largeur, h + 2 * v);
            const QRect vu = r.translated(0, -FDecalage);
            // Only painting is skipped for a bubble out of view; y and FZones still advance, so
            // the ones below keep their place.
            if (dessiner && vu.bottom() >= 0 && vu.top() <= height()) {
                RemplirArrondi(p, vu, E(Mesures().RayonMoyen), c.SurfaceSurvol);
                DessinerBlocs(p, blocs, vu.left() + P, vu.top() + v, W - 2 * P, true, couleur, u);
            }
            y = r.bottom() + 1 + E(4);
            if (!b.Note.isEmpty()) {
                const QFont petite = PolicePour(Polices().Nom, Polices().TaillePetite, false, ppp);
                p.setFont(petite);
                if (dessiner) {
                    p.setPen(VersQColor(c.TexteFaible));
                    p.drawText(QRect(m + P, y - FDecalage, W - P, H), Qt::AlignLeft | Qt::AlignVCenter, b.Note);
                }
                y += QFontMetrics(petite).height();
                p.setFont(normale);
            }
            y += m;
        }
        FZones << r;
    }
    if (!FAttente.isEmpty()) {
        QFont italique = normale;
        italique.setItalic(true);
        p.setFont(italique);
        if (dessiner) {
            p.setPen(VersQColor(c.TexteFaible));
            const QRect rc(m + P, y - FDecalage, W - P, H);
            p.drawText(rc, Qt::AlignLeft | Qt::AlignVCenter, p.fontMetrics().elidedText(FAttente, Qt::ElideRight, rc.width()));
        }
        p.setFont(normale);
        y += H + m;
    }
    return y;
}

void TZov_Conversation::paintEvent(QPaintEvent*)
{
    const TxCouleursTheme& c = Couleurs();
    QPainter p(this);
    p.fillRect(rect(), VersQColor(c.Surface));
    if (FBulles.isEmpty() && FAttente.isEmpty()) {
        p.setFont(PolicePour(Polices().Nom, Polices().Taille, false, PixelsParPouce(this)));
        p.setPen(VersQColor(c.TexteFaible));
        const int l = std::max(1, width() - 2 * E(24));
        const QRect mesure = p.boundingRect(QRect(0, 0, l, 100000), Qt::AlignHCenter | Qt::TextWordWrap, FVide);
        const QRect rc(E(24), (height() - mesure.height()) / 2, l, mesure.height());
        p.drawText(rc, Qt::AlignHCenter | Qt::TextWordWrap, FVide);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    // The width must follow the bar's visibility as set by MajBarre; another width would break
    // lines elsewhere than in the measured height.
    Dessiner(p, LargeurUtile(FBarre->isVisible()), true);
}

void TZov_Conversation::resizeEvent(QResizeEvent*)
{
    // Read before MajBarre alters the bar. A view within 4 pixels of the end stays at the end:
    // total 900 and page 400 give a limit of 496, so an offset of 497 counts as pinned.
    const bool epingle = FBarre->isHidden() || FDecalage >= (FBarre->Total() - FBarre->Page()) - 4;
    MajBarre();
    if (epingle)
        AllerEnBas();
    update();
}

void TZov_Conversation::wheelEvent(QWheelEvent* e)
{
    // Qt reports 120 for one wheel notch, positive when turned away from the user, so the offset
    // goes down to show earlier messages.
    const int crans = e->angleDelta().y() / 120;
    FDecalage -= crans * E(48);
    MajBarre();
    update();
    e->accept();
}

void TZov_Conversation::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::RightButton || FBulles.isEmpty())
        return;
    FBulleMenu = -1;
    // FZones ignores scrolling, so the offset is added back: a click at y = 50 with FDecalage at
    // 300 looks up 350.
    const QPoint point(e->position().toPoint().x(), e->position().toPoint().y() + FDecalage);
    for (int i = 0; i < FZones.size(); ++i)
        if (FZones[i].contains(point)) {
            FBulleMenu = i;
            break;
        }
    FCopierMessage->setVisible(FBulleMenu >= 0);
    const QPoint g = mapToGlobal(e->position().toPoint());
    OuvrirMenu(FMenu, g.x(), g.y());
}

} // namespace zov
