// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/listmodels.h"

#include "lists/lists.h"
#include "platform/filenames.h"

#include <utility>

namespace lists {

void NameListModel::setRows(QStringList leading, QStringList names)
{
    beginResetModel();
    m_leading = std::move(leading);
    m_names = std::move(names);
    m_noticeShown = false;
    endResetModel();
}

void NameListModel::setNames(QStringList names)
{
    beginResetModel();
    m_names = std::move(names);
    m_noticeShown = false;
    endResetModel();
}

void NameListModel::setNoticeShown(bool shown)
{
    if (shown == m_noticeShown)
        return;
    const int row = labelledRows();
    if (shown) {
        beginInsertRows(QModelIndex(), row, row);
        m_noticeShown = true;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), row, row);
        m_noticeShown = false;
        endRemoveRows();
    }
}

int NameListModel::rowOfName(const QString& name) const
{
    const qsizetype index = m_names.indexOf(name);
    return index < 0 ? -1 : int(m_leading.size() + index);
}

bool NameListModel::isNoticeRow(int row) const
{
    return m_noticeShown && row == labelledRows();
}

int NameListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return labelledRows() + (m_noticeShown ? 1 : 0);
}

QVariant NameListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (isNoticeRow(index.row()))
        return role == Qt::DisplayRole ? QVariant(tr("Reading…")) : QVariant();
    const qsizetype row = index.row();
    const QString& name =
        row < m_leading.size() ? m_leading.at(row) : m_names.at(row - m_leading.size());
    if (role == nameRole)
        return name;
    if (role == Qt::DisplayRole)
        return platform::shownFileName(name);
    return {};
}

Qt::ItemFlags NameListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || isNoticeRow(index.row()))
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index);
}

FolderListModel::FolderListModel(QIcon openFolderIcon, QIcon closedFolderIcon, QObject* parent)
    : NameListModel(parent), m_openFolderIcon(std::move(openFolderIcon)),
      m_closedFolderIcon(std::move(closedFolderIcon))
{
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int chainLength = int(leadingCount());
    const bool inChain = index.row() < chainLength;
    switch (role) {
    case Qt::DecorationRole:
        if (isNoticeRow(index.row()))
            return {};
        return inChain ? m_openFolderIcon : m_closedFolderIcon;
    case depthRole:
        return inChain ? index.row() : chainLength;
    default:
        return NameListModel::data(index, role);
    }
}

} // namespace lists
