/*
 * Runs a modal request window from typing to answer. The chosen tile sets the kind; a question or
 * an idea is sent by a background task that first gets the address proven, while a problem is
 * stored in FIncident and handed to the report window by DemanderAuSupport. SurEnvoyer picks one
 * of three actions, the task carries it out on a copy of the record, and MontrerReponse shows the
 * result back in the window. FEnvoi blocks closing and a second send while the task runs, and
 * FFini ends sending for good.
 */
#include "screens/31-maintenance/DemandeSupport.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "maintenance/MotsIndesirables.h"
#include "platform/rtl/Exception.h"
#include "screens/31-maintenance/Signalement.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextBlock>

namespace zov {

namespace {

// The window registers itself here. As a QPointer it turns null when the window is destroyed,
// which DemanderAuSupport and the callback of a late send rely on.
QPointer<TxFenetreDemande>& DemandeOuverte()
{
    static QPointer<TxFenetreDemande> f;
    return f;
}

// The strings are source texts, passed through Traduire at the moment they are shown. Legende
// becomes the heading above the message zone when its tile is chosen.
struct TxGenreTuile {
    const char* Titre;
    const char* Detail;
    TxGenreIncident Genre;
    const char* Legende;
};

// The order counts: MajLimite disables entries 0 and 1, the kinds under the daily limit, and
// leaves entry 2 open. The index is also the tile's place on screen and the argument of SurChoix.
const TxGenreTuile Tuiles[3] = {
    {"Une question", "Comment faire, où trouver, à quoi sert…", TxGenreIncident::giQuestion, "Votre question"},
    {"Une idée", "Une amélioration, un autre fonctionnement", TxGenreIncident::giEvolution,
     "Votre idée : ce que vous aimeriez, et à quoi cela vous servirait"},
    {"Un problème", "Quelque chose ne marche pas comme prévu", TxGenreIncident::giManuel,
     "Ce qui ne va pas : ce que vous faisiez, ce que vous attendiez"},
};

// Counted in QString units. The typing handler and IncidentSaisi both apply it, so the zone and
// the record agree.
constexpr int MaxTexte = 4000;

} // namespace

QString& DernierCourriel()
{
    static QString c;
    return c;
}

// ----- Tiles ---------------------------------------------------------------------

TxChoixDemande::TxChoixDemande(TxFenetreDemande* fenetre, const QString& titre, const QString& detail)
    : QWidget(fenetre), FFenetre(fenetre), FTitre(titre), FDetail(detail)
{
    setCursor(Qt::PointingHandCursor);
}

void TxChoixDemande::PoserChoisi(bool c)
{
    FChoisi = c;
    update();
}

void TxChoixDemande::enterEvent(QEnterEvent*)
{
    FSurvol = true;
    update();
}

void TxChoixDemande::leaveEvent(QEvent*)
{
    FSurvol = false;
    update();
}

// The paint colours depend on isEnabled, so MajLimite switching a tile on or off has to repaint
// it.
void TxChoixDemande::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(e);
}

// A release outside the tile cancels the click: Qt keeps sending the mouse to the widget where the
// button went down.
void TxChoixDemande::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}

void TxChoixDemande::paintEvent(QPaintEvent*)
{
    const TxCouleursAPropos& c = CouleursIncidents();
    QPainter p(this);
    // Covers the corners left outside the rounded shape with the window's background.
    p.fillRect(rect(), VersQColor(c.Fond));
    // Hover shows just on an enabled tile that is not chosen; a disabled tile blends into the
    // window background.
    const TColor fond = (FSurvol && !FChoisi && isEnabled()) ? c.Survol : isEnabled() ? c.Carte : c.Fond;
    const double bord = FChoisi ? 2.0 : 1.0;
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath chemin;
    const double r = FFenetre->Px(10);
    // The outline is centred on its path, so the path moves in by half the pen: 1 pixel for the
    // 2-pixel chosen border, 0.5 for the normal one. Without this the outer half would be clipped.
    chemin.addRoundedRect(QRectF(rect()).adjusted(bord / 2, bord / 2, -bord / 2, -bord / 2), r, r);
    p.fillPath(chemin, VersQColor(fond));
    p.setPen(QPen(VersQColor(FChoisi ? c.Accent : c.Bordure), bord));
    p.drawPath(chemin);
    p.setFont(PoliceIncident(FFenetre->Px(13), true));
    p.setPen(VersQColor(!isEnabled() ? c.Texte3 : FChoisi ? c.Accent : c.Texte));
    const int x = FFenetre->Px(14);
    p.drawText(QRect(x, FFenetre->Px(10), width() - x, FFenetre->Px(18)), Qt::AlignLeft | Qt::AlignTop, FTitre);
    p.setFont(PoliceIncident(FFenetre->Px(11)));
    p.setPen(VersQColor(isEnabled() ? c.Texte2 : c.Texte3));
    p.drawText(QRect(QPoint(x, FFenetre->Px(30)), QPoint(width() - FFenetre->Px(10), height() - FFenetre->Px(6))),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, FDetail);
}

// ----- Request window ------------------------------------------------------------

TxFenetreDemande::TxFenetreDemande(QWidget* proprietaire, const TxSurAnnexeIncident& annexe, TxGenreIncident genre)
    : TxFenetreIncident(proprietaire, NouvelIncident(TxGenreIncident::giQuestion)), FSurAnnexe(annexe)
{
    // The order below matters: Construire creates the widgets that ChoisirGenre fills, and
    // MajLimite comes last because it may replace the requested kind. With no request left, a
    // window asked for a question opens on the problem tile.
    DemandeOuverte() = this;
    Construire();
    ChoisirGenre(genre);
    MajLimite();
}

TxFenetreDemande::~TxFenetreDemande()
{
    // Clears the registration if it is still this window's, so that a window registered later
    // keeps its own.
    if (DemandeOuverte() == this)
        DemandeOuverte() = nullptr;
}

TxFenetreDemande* TxFenetreDemande::Ouverte() { return DemandeOuverte(); }

// Positions are in 96-per-inch units that the base class scales. The code field is built with the
// rest, then hidden and its frame withdrawn until the site has sent a code.
void TxFenetreDemande::Construire()
{
    const TxCouleursAPropos& c = CouleursIncidents();
    NouvelleEtiquette(Traduire("Que pouvons-nous faire pour vous ?"), 24, 18, 592, 14, c.Texte, true, 1);
    NouvelleEtiquette(Traduire("Posez une question sur le logiciel, proposez une idée ou signalez un problème : le support de "
                        "Zov Ravovuvovori vous répond par e-mail."),
                      24, 52, 592, 10, c.Texte2, false, 2);
    FLimite = NouvelleEtiquette(QString(), 24, 98, 592, 9, c.Texte2, false, 2);
    for (int i = 0; i < 3; ++i) {
        FChoix[i] = new TxChoixDemande(this, Traduire(Tuiles[i].Titre), Traduire(Tuiles[i].Detail));
        // A step of 201 is a 189-wide tile plus a gap of 12: the tiles start at 24, 225 and 426,
        // and the last ends at 615, in line with the 592-wide zone below.
        FChoix[i]->setGeometry(Px(24 + 201 * i), Px(136), Px(189), Px(66));
        connect(FChoix[i], &TxChoixDemande::clicked, this, [this, i] { SurChoix(i); });
    }
    FTitreTexte = NouvelleEtiquette(QString(), 24, 216, 592, 9, c.Texte3, false, 1);
    FTexte = AjouterZoneTexte(24, 236, 592, 150, false);
    // QPlainTextEdit has no maximum length, so the excess is cut after the fact. Pasting up to
    // 4,010 characters leaves the first 4,000, with the caret at its old place or at 4,000 if it
    // was beyond.
    connect(FTexte, &QPlainTextEdit::textChanged, this, [this] {
        // The zone takes 4,000 characters at most, as a field would.
        const QString t = FTexte->toPlainText();
        if (t.size() <= MaxTexte)
            return;
        QTextCursor curseur = FTexte->textCursor();
        const int position = std::min(curseur.position(), MaxTexte);
        // setPlainText would emit textChanged again and re-enter this handler. It also sends the
        // caret to the start, hence the position saved before and restored after.
        QSignalBlocker b(FTexte);
        FTexte->setPlainText(t.left(MaxTexte));
        curseur = FTexte->textCursor();
        curseur.setPosition(position);
        FTexte->setTextCursor(curseur);
    });
    NouvelleEtiquette(Traduire("Votre e-mail, pour recevoir la réponse"), 24, 398, 410, 9, c.Texte3, false, 1);
    FCodeLibelle = NouvelleEtiquette(Traduire("Code reçu par e-mail"), 446, 398, 170, 9, c.Texte3, false, 1);
    FCourriel = NouveauChamp(24, 418, 410);
    FCourriel->setText(DernierCourriel());
    // Must stay the last control here that adds a frame: takeLast below picks up this field's
    // frame, and another one added in between would be taken in its place.
    FCode = NouveauChamp(446, 418, 170);
    FCode->setMaxLength(6);
    // Partial codes have to be accepted while typing, so the pattern allows 0 to 6 digits;
    // SurEnvoyer checks for exactly 6.
    FCode->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), FCode));
    NouvelleEtiquette(Traduire("Votre adresse e-mail ne sert qu'à vous répondre : seule Zov Ravovuvovori la voit. Votre message, "
                        "sans votre adresse ni les informations de votre poste, peut être lu par l'IA qui prépare la "
                        "réponse."),
                      24, 458, 592, 9, c.Texte3, false, 2);
    FInfo = NouvelleEtiquette(QString(), 24, 498, 592, 9, c.Texte3, false, 2);
    FEtat = NouvelleEtiquette(QString(), 24, 536, 592, 9, c.Texte2, false, 2);
    FVoir = NouveauBouton(Traduire("Voir ce qui part"), 24, 572, 170, [this] { SurVoir(); }, false);
    FEnvoyer = NouveauBouton(Traduire("Envoyer"), 324, 572, 150, [this] { SurEnvoyer(); }, true);
    FFermer = NouveauBouton(Traduire("Annuler"), 486, 572, 130, [this] { close(); }, false);
    TailleClient(640, 622);
    // The code field waits for a code sent.
    FCadreCode = Cadres().takeLast();
    FCode->hide();
    FCodeLibelle->hide();
    FTexte->setFocus();
}

// Uses isHidden and not isVisible, which would also be false for a shown field as long as the
// window itself is not on screen.
bool TxFenetreDemande::CodeVisible() const { return !FCode->isHidden(); }

void TxFenetreDemande::CacherCode()
{
    if (!CodeVisible())
        return;
    // The base window paints its frames from this list, so hiding the field alone would leave an
    // empty box behind.
    Cadres().removeAll(FCadreCode);
    FCode->hide();
    FCodeLibelle->hide();
    update();
}

void TxFenetreDemande::MontrerCode()
{
    // The test keeps the frame from being added twice when a second code is sent; the focus below
    // moves to the field in both cases.
    if (!CodeVisible()) {
        Cadres() << FCadreCode;
        FCode->show();
        FCodeLibelle->show();
        update();
    }
    if (FCode->isEnabled())
        FCode->setFocus();
}

// Sets every text and button that depends on the kind, and may run again at any time. Kinds other
// than a problem or an idea are treated as a question.
void TxFenetreDemande::ChoisirGenre(TxGenreIncident genre)
{
    if (genre != TxGenreIncident::giManuel && genre != TxGenreIncident::giEvolution)
        genre = TxGenreIncident::giQuestion;
    FGenre = genre;
    for (int i = 0; i < 3; ++i) {
        FChoix[i]->PoserChoisi(Tuiles[i].Genre == genre);
        if (Tuiles[i].Genre == genre)
            FTitreTexte->setText(Traduire(Tuiles[i].Legende));
    }
    if (genre == TxGenreIncident::giManuel) {
        FInfo->setText(Traduire("L'étape suivante vous montre le rapport complet, tel qu'il partira, avant tout envoi."));
        FEnvoyer->PoserTexte(Traduire("Continuer"));
        // The code field does not come back when the user returns to a question: SurEnvoyer then
        // asks for a new code unless the address already has a proof.
        CacherCode();
    } else {
        const TxConfigIncidents config = ConfigIncidents();
        FInfo->setText(Format(Traduire("Votre message part avec le nom et la version du logiciel (%s %s), l'écran ouvert et la "
                                "description de ce poste. Aucune donnée de votre dossier, aucune image de votre "
                                "écran."),
                              {config.Produit, config.Version}));
        FEnvoyer->PoserTexte(Traduire("Envoyer"));
    }
    // A problem has its full report shown in the next window, so the preview is offered for the
    // other two kinds, and not during or after a send. PasserEnEnvoi also hides it for a problem.
    FVoir->setVisible(genre != TxGenreIncident::giManuel && !FEnvoi && !FFini);
    // Erases the status line, so callers that switch kind, directly or through MajLimite, must
    // write their message afterwards.
    FEtat->clear();
}

void TxFenetreDemande::SurChoix(int i)
{
    if (FEnvoi || FFini || !FChoix[i]->isEnabled())
        return;
    ChoisirGenre(Tuiles[i].Genre);
}

// Rereads the number of requests left and aligns the tiles with it. At 0 the question and idea
// tiles go off, the text takes the accent colour, and an open question or idea turns into a
// problem; the typed message stays.
void TxFenetreDemande::MajLimite()
{
    const int n = DemandesRestantes();
    FLimite->setText(TexteDemandesRestantes(n));
    Colorer(FLimite, n > 0 ? CouleursIncidents().Texte2 : CouleursIncidents().Accent);
    FChoix[0]->setEnabled(n > 0);
    FChoix[1]->setEnabled(n > 0);
    if (n <= 0 && FGenre != TxGenreIncident::giManuel && !FFini)
        ChoisirGenre(TxGenreIncident::giManuel);
}

void TxFenetreDemande::MontrerEtat(const QString& texte, bool accent)
{
    FEtat->setText(texte);
    Colorer(FEtat, accent ? CouleursIncidents().Accent : CouleursIncidents().Texte2);
}

// FEnvoi is also what PeutFermer reads: while it is true the base class refuses Escape, the title
// bar's close button and close(). Each call with true must be followed by one with false, which
// MontrerReponse makes first.
void TxFenetreDemande::PasserEnEnvoi(bool envoi)
{
    FEnvoi = envoi;
    FEnvoyer->setVisible(!envoi);
    FVoir->setVisible(!envoi && FGenre != TxGenreIncident::giManuel);
    FFermer->setEnabled(!envoi);
}

// Works on a copy of FIncident, so the preview can call it without changing the window. A problem
// fills Phrase, the other kinds fill Texte and Preuve.
TxIncident TxFenetreDemande::IncidentSaisi() const
{
    TxIncident r = FIncident;
    r.Genre = FGenre;
    r.Courriel = Rogner(FCourriel->text());
    const QString message = FTexte->toPlainText();
    if (FGenre == TxGenreIncident::giManuel) {
        QString ligne = message;
        // A problem becomes a single line: "écran" and "vide" typed on two lines give "écran
        // vide". The pair is replaced first so that it yields one space.
        ligne.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
        // Trimmed before the cut, so leading blanks don't use up the 500 characters.
        r.Phrase = Rogner(ligne).left(500);
    } else {
        r.Texte = Rogner(message).left(MaxTexte);
        // Looked up for the address as typed now. SurEnvoyer takes an empty proof to mean that the
        // address must first be proven by a code.
        r.Preuve = PreuvePour(r.Courriel);
    }
    return r;
}

void TxFenetreDemande::SurVoir()
{
    // Built from the same IncidentSaisi as a real send, so the preview follows the current fields.
    // The window lives on the stack, and its button may capture it by reference because the button
    // is its child.
    TxFenetreIncident detail(this, IncidentSaisi());
    detail.NouvelleEtiquette(Traduire("Ce qui part avec votre message"), 24, 18, 592, 14, CouleursIncidents().Texte, true, 1);
    QPlainTextEdit* zone = detail.AjouterZoneTexte(24, 56, 592, 300, true);
    zone->setPlainText(TexteDuRapport(detail.Incident()));
    detail.NouveauBouton(Traduire("Fermer"), 486, 372, 130, [&detail] { detail.close(); }, true);
    detail.TailleClient(640, 422);
    MontrerModal(&detail);
}

// Selects the offending word so that the user can retype over it. The local search comes first;
// mot, the word named in the site's answer, serves when that search finds nothing.
void TxFenetreDemande::SignalerMot(const QString& mot)
{
    const QString message = FTexte->toPlainText();
    const TxMotTrouve trouve = ChercherMotIndesirable(message);
    int debut = -1, longueur = 0;
    if (!trouve.Texte.isEmpty()) {
        // Debut counts from 1 and the text cursor from 0: a word at the very start has Debut 1 and
        // position 0.
        debut = trouve.Debut - 1;
        longueur = trouve.Longueur;
    } else if (!mot.isEmpty()) {
        // Compared in lower case: "mot" in "Un MOT ici" is found at 3, and positions 3 to 6 are
        // selected.
        const qsizetype i = message.toLower().indexOf(mot.toLower());
        if (i >= 0) {
            debut = int(i);
            longueur = int(mot.size());
        }
    }
    if (debut >= 0) {
        QTextCursor c = FTexte->textCursor();
        c.setPosition(debut);
        c.setPosition(debut + longueur, QTextCursor::KeepAnchor);
        FTexte->setTextCursor(c);
        if (FTexte->isEnabled())
            FTexte->setFocus();
    }
    // Shown even when the word could not be located, since the message was refused in either case.
    MontrerEtat(Traduire("Mot indésirable détecté : merci de reformuler votre message."), true);
}

// The checks run from the local ones to the costly ones: empty text, unwanted word, then for
// questions and ideas the address, the daily limit and the code. Each refusal leaves the window
// open with a status message.
void TxFenetreDemande::SurEnvoyer()
{
    if (FEnvoi || FFini)
        return;
    if (Rogner(FTexte->toPlainText()).isEmpty()) {
        MontrerEtat(Traduire("Écrivez votre message avant de l'envoyer."), true);
        return;
    }
    if (!ChercherMotIndesirable(FTexte->toPlainText()).Texte.isEmpty()) {
        SignalerMot(QString());
        return;
    }
    TxIncident rec = IncidentSaisi();
    if (FGenre == TxGenreIncident::giManuel) {
        // The address is optional for a problem, so a missing or invalid one does not stop it; it
        // is just not remembered.
        if (!rec.Courriel.isEmpty() && CourrielValide(rec.Courriel))
            DernierCourriel() = rec.Courriel;
        if (FSurAnnexe) {
            // The annex is an extra: if the callback throws, the problem goes on without it.
            try {
                rec.Contexte.Annexe = FSurAnnexe();
            } catch (...) {
                rec.Contexte.Annexe.clear();
            }
        }
        // Stored before close(), because DemanderAuSupport reads Incident() and VersSignaler()
        // once the modal window has ended.
        FIncident = rec;
        FVersSignaler = true;
        close();
        return;
    }
    if (!CourrielValide(rec.Courriel)) {
        MontrerEtat(Traduire("Indiquez votre e-mail : c'est par lui que la réponse vous arrive."), true);
        return;
    }
    // Asked again here because the count may have changed since the window opened. MajLimite
    // switches to the problem kind and clears the status, so the message follows it.
    if (DemandesRestantes() == 0) {
        MajLimite();
        MontrerEtat(Traduire("Limite du jour atteinte pour les questions et les idées : revenez demain."), true);
        return;
    }
    DernierCourriel() = rec.Courriel;
    const QString code = Rogner(FCode->text());
    // 0 asks for a code, 1 checks the typed code and then sends, 2 sends at once with a known
    // proof. A visible but empty code field stays at 0, which is how the user gets a new code.
    int action = 0;
    if (!rec.Preuve.isEmpty())
        action = 2;
    else if (!CodeVisible())
        action = 0;
    else if (!code.isEmpty()) {
        if (code.size() != 6) {
            MontrerEtat(Traduire("Le code reçu par e-mail a 6 chiffres."), true);
            return;
        }
        action = 1;
    }
    PasserEnEnvoi(true);
    if (action == 0)
        MontrerEtat(Format(Traduire("Envoi d'un code de vérification à %s…"), {rec.Courriel}), false);
    else if (action == 1)
        MontrerEtat(Traduire("Vérification du code…"), false);
    else
        MontrerEtat(Traduire("Envoi au support…"), false);
    // The window may be gone when the answer comes, so the task holds a QPointer and not this.
    QPointer<TxFenetreDemande> soi(this);
    // The task touches no widget: it works on copies of the record and the code. It is mutable
    // because a verified code adds the proof to its copy of rec.
    LancerEnvoiIncident([soi, rec, code, action]() mutable {
        TxReponseCode rc;
        TxResultatEnvoi re;
        try {
            if (action == 0)
                rc = DemanderCode(rec.Courriel);
            else if (action == 1) {
                rc = VerifierCode(rec.Courriel, code);
                if (rc.Ok && !rc.Preuve.isEmpty()) {
                    // The proof is recorded for the address and also put in rec, which was filled
                    // before the proof existed and would otherwise not be sent below.
                    EnregistrerPreuve(rec.Courriel, rc.Preuve, rc.JusquAu);
                    rec.Preuve = rc.Preuve;
                }
            }
            // Action 1 is chosen when rec has no proof, so a refused code leaves it empty and
            // nothing is sent.
            if (action != 0 && !rec.Preuve.isEmpty())
                re = EnvoyerDemande(rec);
        } catch (const std::exception& e) {
            re.Issue = TxIssueEnvoiSupport::ieEnAttente;
            re.Detail = TexteException(e);
        }
        // Posted to the application object so that the result is handled in the interface thread,
        // where widgets may be used. The window must still exist and still be the registered one.
        QMetaObject::invokeMethod(
            qApp,
            [soi, action, rc, re, rec] {
                if (soi && DemandeOuverte() == soi)
                    soi->MontrerReponse(action, rc, re);
            },
            Qt::QueuedConnection);
    });
}

void TxFenetreDemande::Finir()
{
    FEnvoyer->hide();
    FVoir->hide();
    FFermer->PoserTexte(Traduire("Fermer"));
    FFermer->PoserPrincipal(true);
}

// Ends the sending state, then follows the action: the answer to a code request, a refused code, a
// code accepted without proof, or the result of the send itself.
void TxFenetreDemande::MontrerReponse(int action, const TxReponseCode& rc, const TxResultatEnvoi& re)
{
    PasserEnEnvoi(false);
    if (action == 0) {
        if (rc.Ok) {
            MontrerCode();
            MontrerEtat(Format(Traduire("Un code à 6 chiffres vient d'être envoyé à %s, valable 15 minutes : entrez-le à droite "
                                 "de votre e-mail, puis cliquez sur Envoyer."),
                               {Rogner(FCourriel->text())}),
                        true);
        } else {
            MontrerEtat(MessageCode(rc), true);
        }
        return;
    }
    if (action == 1 && !rc.Ok) {
        // A used-up or expired code is erased, so the next click finds the field empty and asks
        // for a new one. After other refusals the digits stay for correction.
        if (rc.Raison == u"code_epuise" || rc.Raison == u"code_expire")
            FCode->clear();
        MontrerEtat(MessageCode(rc), true);
        return;
    }
    if (action == 1 && rc.Preuve.isEmpty()) {
        // Accepted without a proof: nothing left and nothing was queued.
        MontrerEtat(Traduire("Le code a été accepté, mais le site n'a pas confirmé votre adresse : cliquez sur Envoyer pour "
                      "recevoir un nouveau code."),
                    true);
        // With the field empty and no proof stored, the next click is action 0, which is what the
        // message announces.
        FCode->clear();
        return;
    }
    // Comes before the messages below, because reaching the limit changes the kind and clears the
    // status line.
    MajLimite();
    if (re.Issue == TxIssueEnvoiSupport::ieEnvoye) {
        FFini = true;
        FIncident.Numero = re.Numero;
        MontrerEtat(Format(Traduire("Votre message est parti (n° %s). La réponse vous arrivera par e-mail."), {re.Numero}), true);
        Finir();
    } else if (re.Raison == u"adresse_non_verifiee") {
        // The site no longer accepts the stored proof. Dropping it and emptying the code makes the
        // next click ask for a code instead of sending the same proof again.
        OublierPreuve(FCourriel->text());
        FCode->clear();
        MontrerCode();
        MontrerEtat(MessageDuResultat(re), true);
    } else if (re.Raison == u"mot_indesirable") {
        SignalerMot(re.Mot);
    } else {
        MontrerEtat(MessageDuResultat(re), true);
        // A waiting request counts as finished, so the user cannot send it a second time from
        // here. Other failures leave Envoyer available for another try.
        FFini = re.Issue == TxIssueEnvoiSupport::ieEnAttente;
        if (FFini)
            Finir();
    }
}

void DemanderAuSupport(QWidget* proprietaire, const TxSurAnnexeIncident& annexe)
{
    // A second request while one window is open does nothing.
    if (TxFenetreDemande::Ouverte())
        return;
    NoterAction(QStringLiteral("demande au support"));
    TxIncident incident;
    bool versSignaler = false;
    {
        auto* f = new TxFenetreDemande(proprietaire, annexe, TxGenreIncident::giQuestion);
        MontrerModal(f);
        // Both results are copied out before the delete, and the report opens after it, so the two
        // windows are not on screen together.
        versSignaler = f->VersSignaler();
        incident = f->Incident();
        delete f;
    }
    if (versSignaler)
        MontrerSignalement(proprietaire, incident);
}

} // namespace zov
