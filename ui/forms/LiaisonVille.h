#pragma once
// Ties a postal-code field, a town field and a country list together: towns
// proposed under the field being typed in, the other field completed on
// leaving when the typed value has one answer, the offer to remember a pair
// the towns do not know ("Nouvelle ville"), and Delete on a dossier town in
// the proposals to forget it ("Ville personnalisée").
//
// Qt forms: the link filters each field's inner QLineEdit. Typing is its
// textEdited signal; a textChanged that no textEdited announced (a
// programmatic SetTexte) clears FTape. Focus-out, keys and wheel go
// through the filter. The offer to remember is a queued call, dropped when
// the number of open modal windows changed meanwhile (the modal level); when
// a click took the focus away, it waits until the button is released, so
// that the click (« Enregistrer ») is not swallowed by the box.
#include "data/reference/Villes.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVector>

namespace zov {

class TxFiltreSouris;
class TxListeCompletion;
class TZov_Champ;
class TZov_ListeDeroulante;

class TxLiaisonVille : public QObject {
    Q_OBJECT
public:
    TxLiaisonVille(QObject* proprietaire, TZov_Champ* codePostal, TZov_Champ* ville, TZov_ListeDeroulante* pays);
    ~TxLiaisonVille() override;

    QString PaysCourant() const;
    QVector<TxVilleProposee> Proposer(bool dansVille) const;
    void Rafraichir(bool dansVille);
    void Choisir(const TxVilleProposee& ville);
    void CompleterEnSortant(bool duCodePostal);
    bool ARetenir() const;
    bool ProposerDeRetenir();
    bool Oublier(const TxVilleProposee& ville);
    void NoterFrappe() { FTape = true; }

    bool Tape() const { return FTape; }
    const QVector<TxVilleProposee>& Propositions() const { return FPropositions; }
    bool ListeOuverte() const;
    TZov_Champ* ChampListe() const { return FChampListe; }

    // The proposals list shared by every link (made on first use).
    static TxListeCompletion& ListeVilles();
    // Open modal windows: the level a deferred offer compares.
    static int NiveauModal();

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    TZov_Champ* ChampDe(QObject* edit) const;
    bool ToucheListe(int touche);
    void ListeValidee();
    void FermerListe();
    void PoserPays(const QString& pays);
    void ChampQuitte(TZov_Champ* champ);
    void Differer();
    QString CleRefus() const;
    QString LibellePays(const QString& code) const;
    // The application's mouse is watched while the list is open (a press
    // outside closes it) or while a click that took the focus away is not
    // released yet (the offer waits for it).
    void SuivreSouris();
    bool SourisAppli(QObject* objet, QEvent* e);

    QPointer<TZov_Champ> FCp, FVille;
    QPointer<TZov_ListeDeroulante> FPays;
    QVector<TxVilleProposee> FPropositions;
    QPointer<TZov_Champ> FChampListe;
    bool FTape = false;
    bool FEnFrappe = false;
    QSet<QString> FRefusees;
    int FNiveauModal = 0;
    bool FAttendRelache = false;
    bool FSuitSouris = false;
    TxFiltreSouris* FSouris = nullptr; // owned
};

TxLiaisonVille* xLierVille(QObject* proprietaire, TZov_Champ* codePostal, TZov_Champ* ville, TZov_ListeDeroulante* pays);

} // namespace zov
