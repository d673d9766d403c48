#pragma once

#include "document/ownthrowsrecord.h"
#include "document/runhistory.h"

#include <QAbstractTableModel>

// The tables of throws: a run's latest throws in "Verlauf", and the rows or tally lines a class
// entered in "Eigene Würfe", each with the number its rule read and the rule's case ("Fall").

// The latest throws, newest on top.
class ThrowsModel : public QAbstractTableModel
{
public:
    explicit ThrowsModel(const RunHistory &history, QObject *parent)
        : QAbstractTableModel(parent), m_history(history)
    {}

    void reload()
    {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_history.rowCount());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 4;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QVariant data(const QModelIndex &index, int role) const override;

private:
    const RunHistory &m_history;
};

// The rows or the tally lines as entered, newest last, each with what the rule read from it.
class RowsModel : public QAbstractTableModel
{
public:
    RowsModel(const OwnThrowsRecord &record, QObject *parent)
        : QAbstractTableModel(parent), m_record(record)
    {}
    void reload()
    {
        beginResetModel();
        m_tally = throws().entry() == OwnThrows::Entry::Tally;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        if (parent.isValid())
            return 0;
        return int(m_tally ? throws().tally().size() : throws().rows().size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_tally ? 3 : 4;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const OwnThrows &throws() const { return m_record.throws(); }

    const OwnThrowsRecord &m_record;
    bool m_tally = false;
};
