-- Demo data, loaded after the module's and the host's tables: category trees, staff, three
-- projects with six modules, and test records of 2025 and 2026 with documents, feedback and a
-- few attachments. Documents are stored in the module's form: "TMZ1", the original length as
-- uint32 little endian, a zlib stream; HTML documents are UTF-8, the error report's text GBK.

DROP FUNCTION IF EXISTS tm_pack;
DROP FUNCTION IF EXISTS tm_doc;

DELIMITER //
CREATE FUNCTION tm_pack(plain LONGBLOB) RETURNS LONGBLOB DETERMINISTIC
BEGIN
  -- COMPRESS() is already "length + zlib stream", but it appends '.' to a stream that ends in a
  -- blank, and our reader takes the bytes after the header as the stream and nothing else.
  DECLARE z LONGBLOB DEFAULT COMPRESS(plain);
  IF RIGHT(z, 2) = X'202E' AND UNCOMPRESS(LEFT(z, LENGTH(z) - 1)) IS NOT NULL THEN
    SET z = LEFT(z, LENGTH(z) - 1);
  END IF;
  RETURN CONCAT('TMZ1', z);
END//

-- A document as the editor saves it: a heading, paragraphs (one per line of body) and, when
-- cells is not empty, a table (rows by line, cells by '|'), packed.
CREATE FUNCTION tm_doc(title TEXT CHARACTER SET utf8mb4, body TEXT CHARACTER SET utf8mb4,
                       cells TEXT CHARACTER SET utf8mb4) RETURNS LONGBLOB DETERMINISTIC
BEGIN
  DECLARE p TEXT CHARACTER SET utf8mb4 DEFAULT
    '<p style=" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;">';
  DECLARE html MEDIUMTEXT CHARACTER SET utf8mb4 DEFAULT CONCAT(
    '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0//EN" "http://www.w3.org/TR/REC-html40/strict.dtd">\n',
    '<html><head><meta name="qrichtext" content="1" /><meta charset="utf-8" /><style type="text/css">\n',
    'p, li { white-space: pre-wrap; }\n',
    'hr { height: 1px; border-width: 0; }\n',
    '</style></head><body style=" font-family:\'宋体\'; font-size:9pt; font-weight:400; font-style:normal;">\n',
    '<h3 style=" margin-top:14px; margin-bottom:12px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;">',
    '<span style=" font-size:large; font-weight:700;">', title, '</span></h3>\n',
    p, REPLACE(body, '\n', CONCAT('</p>\n', p)), '</p>');
  IF cells <> '' THEN
    SET html = CONCAT(html,
      '\n<table border="1" style=" margin-top:12px; margin-bottom:0px; margin-left:0px; margin-right:0px; border-collapse:collapse;" cellspacing="0" cellpadding="4">\n<tr>\n<td>', p,
      REPLACE(REPLACE(cells, '\n', CONCAT('</p></td></tr>\n<tr>\n<td>', p)), '|', CONCAT('</p></td>\n<td>', p)),
      '</p></td></tr></table>');
  END IF;
  RETURN tm_pack(CONVERT(CONCAT(html, '</body></html>') USING utf8mb4));
END//
DELIMITER ;

-- Category roots as the module creates them, and the types below them. Codes hold exactly one
-- "_": the record numbers contain them between two "_".
INSERT INTO `personmanage_sort` (`类别编号`, `类别名称`, `上级编号`, `类别备注`, `分类项`) VALUES
  ('item_1', '项目类型', '0', '项目类型', 'item'),
  ('item_2', '应用软件', 'item_1', '面向最终用户的桌面与网络应用', 'item'),
  ('item_3', '嵌入式系统', 'item_1', '终端固件与设备端程序', 'item'),
  ('item_4', '数据平台', 'item_1', '数据采集、分析与报表', 'item'),
  ('test_1', '测试类型', '0', '测试类型', 'test'),
  ('test_2', '功能测试', 'test_1', '功能是否符合需求', 'test'),
  ('test_3', '性能测试', 'test_1', '响应时间、吞吐量与资源占用', 'test'),
  ('test_4', '界面测试', 'test_1', '布局、文字与操作习惯', 'test'),
  ('test_5', '兼容性测试', 'test_1', '不同系统、浏览器与设备', 'test'),
  ('test_6', '接口测试', 'test_2', '对外接口的参数与返回值', 'test');

INSERT INTO `personnel_file` (`员工编号`, `姓名`) VALUES
  ('1001', '张伟'),
  ('1002', '李娜'),
  ('1003', '王芳'),
  ('1004', '刘洋'),
  ('1005', '陈静');

-- 备注 is stored as the module writes it: GBK bytes.
INSERT INTO `cs_item` (`名称`, `客户`, `类型`, `编号`, `负责人`, `费用`, `起始时间`, `结束时间`, `备注`) VALUES
  ('仓储管理系统', '华东物流有限公司', 'item_2', 'P01', '张伟', '120000', '2025-1-6', '2026-6-30',
   CONVERT('一期已上线，二期增加盘点与退货流程。' USING gbk)),
  ('车载终端固件', '远航汽车电子有限公司', 'item_3', 'P02', '刘洋', '85000', '2025-3-3', '2026-12-31',
   CONVERT('通信协议栈与升级引导程序。' USING gbk)),
  ('销售数据分析平台', '本公司市场部', 'item_4', 'P03', '陈静', '60000', '2025-9-1', '2026-12-31',
   CONVERT('内部项目，费用按工时结算。' USING gbk));

-- M01 exists in P01 and in P03: a module is named by (模块编号, 所属项目), while the record
-- numbers of both share one series.
INSERT INTO `cs_mklb` (`模块名称`, `测试人员`, `所属项目`, `模块编号`, `负责人员`, `版本号`, `起始时间`, `结束时间`, `备注`) VALUES
  ('入库管理', '王芳', 'P01', 'M01', '张伟', '1.2.0', '2025-1-6', '2025-12-31', CONVERT('入库单、入库查询与月末结转。' USING gbk)),
  ('库存盘点', '刘洋', 'P01', 'M02', '张伟', '1.1.3', '2025-3-1', '2026-6-30', CONVERT('盘点单、差异调整与导出。' USING gbk)),
  ('通信协议栈', '王芳', 'P02', 'M03', '刘洋', '3.0.1', '2025-3-3', '2026-12-31', CONVERT('终端注册、心跳与重连。' USING gbk)),
  ('升级引导程序', '李娜', 'P02', 'M04', '刘洋', '2.4.0', '2025-5-1', '2026-12-31', CONVERT('远程升级与断电恢复。' USING gbk)),
  ('报表中心', '陈静', 'P03', 'M01', '陈静', '0.9.0', '2025-9-1', '2026-12-31', CONVERT('报表生成、筛选、导出与打印。' USING gbk)),
  ('数据采集', '李娜', 'P03', 'M05', '陈静', '0.8.2', '2025-9-1', '2026-12-31', CONVERT('定时采集任务与采集接口。' USING gbk));

-- Test records in the order they were submitted. Records saved from the submit window leave 格式
-- unset and carry the attachment columns that the module writes when there is none.
INSERT INTO `cs_gl` (`编号`, `测试人员`, `模块编号`, `所属项目`, `测试类型`, `测试提交时间`,
                     `是否有测试附件`, `测试附件文件名`, `测试附件大小`, `测试备注`) VALUES
  ('M01_test_2_1', '王芳', 'M01', 'P01', 'test_2', '2025-03-12 09:15:32', 0, '', '0MB',
   tm_doc('入库单保存后库存数量不更新',
          '在入库单界面录入三行物料并保存，库存台账中的数量没有变化，重新打开台账后仍然如此。',
          '步骤|操作|结果\n1|新建入库单，录入三行物料|正常\n2|点击“保存”|提示保存成功\n3|打开库存台账|数量没有增加')),
  ('M01_test_2_2', '王芳', 'M01', 'P01', 'test_2', '2025-03-12 10:02:11', 0, '', '0MB',
   tm_doc('入库单号重复',
          '连续两次快速点击“保存”，会生成两张单号相同的入库单。',
          '')),
  ('M02_test_4_1', '刘洋', 'M02', 'P01', 'test_4', '2025-03-12 14:47:09', 0, '', '0MB',
   tm_doc('盘点界面列宽不足',
          '盘点单的“物料名称”列在 1024×768 分辨率下显示不全，且不能拖动调整列宽。',
          '')),
  ('M01_test_3_1', '陈静', 'M01', 'P01', 'test_3', '2025-04-03 08:55:40', 0, '', '0MB',
   tm_doc('入库查询响应慢',
          '入库记录较多时按日期查询明显变慢，十万条记录时需要十几秒。',
          '数据量|查询条件|耗时\n1 万条|按日期|1.1 秒\n10 万条|按日期|12.6 秒')),
  ('M02_test_2_1', '李娜', 'M02', 'P01', 'test_2', '2025-04-21 15:30:00', 0, '', '0MB',
   tm_doc('盘点差异没有生成调整单',
          '盘点结果与账面数量不一致时，确认盘点后没有自动生成库存调整单。',
          '')),
  ('M03_test_2_1', '王芳', 'M03', 'P02', 'test_2', '2025-05-06 09:12:45', 0, '', '0MB',
   tm_doc('心跳包间隔错误',
          '把心跳间隔设置为 30 秒，抓包实测为 60 秒。',
          '')),
  ('M03_test_3_1', '陈静', 'M03', 'P02', 'test_3', '2025-05-06 13:25:18', 0, '', '0MB',
   tm_doc('高负载下丢包',
          '模拟 200 台终端同时上报时出现丢包，详细数据见下表和附件日志。',
          '终端数|上报频率|丢包率\n50|每秒 1 次|0%\n100|每秒 1 次|0.2%\n200|每秒 1 次|3.5%')),
  ('M04_test_2_1', '李娜', 'M04', 'P02', 'test_2', '2025-06-17 10:40:22', 0, '', '0MB',
   tm_doc('断电后升级无法恢复',
          '升级进行到一半时断电，重新上电后终端停在引导界面，不能继续升级也不能回退。',
          '')),
  ('M01_test_4_1', '王芳', 'M01', 'P01', 'test_4', '2025-06-17 16:08:51', 0, '', '0MB',
   tm_doc('入库单打印预览错位',
          '打印预览中表头与明细行错开约半行，实际打印结果相同。',
          '')),
  ('M02_test_5_1', '刘洋', 'M02', 'P01', 'test_5', '2025-07-08 11:11:11', 0, '', '0MB',
   tm_doc('旧版浏览器无法导出盘点表',
          '在旧版浏览器中点击“导出”没有反应，新版浏览器正常。',
          '')),
  ('M03_test_6_1', '陈静', 'M03', 'P02', 'test_6', '2025-07-22 14:02:37', 0, '', '0MB',
   tm_doc('接口返回码与文档不一致',
          '注册接口在终端已存在时返回 200，接口文档规定应返回 409。',
          '')),
  ('M04_test_3_1', '王芳', 'M04', 'P02', 'test_3', '2025-08-05 09:48:03', 0, '', '0MB',
   tm_doc('升级包校验耗时过长',
          '8 MB 的升级包校验需要 40 秒，指标要求 10 秒以内。',
          '')),
  ('M01_test_2_3', '李娜', 'M01', 'P01', 'test_2', '2025-08-05 15:20:44', 0, '', '0MB',
   tm_doc('批次号为空时仍可保存',
          '批次管理的物料不填批次号也能保存入库单，应当提示必填。',
          '')),
  ('M05_test_2_1', '陈静', 'M05', 'P03', 'test_2', '2025-09-16 10:10:10', 0, '', '0MB',
   tm_doc('采集任务重复执行',
          '同一采集任务在整点会执行两次，导致数据重复。',
          '')),
  ('M01_test_2_4', '王芳', 'M01', 'P03', 'test_2', '2025-09-16 11:35:27', 0, '', '0MB',
   tm_doc('报表标题显示乱码',
          '报表标题含有生僻字时显示为问号。',
          '')),
  ('M01_test_4_2', '李娜', 'M01', 'P03', 'test_4', '2025-10-09 09:05:56', 0, '', '0MB',
   tm_doc('筛选面板遮挡数据',
          '展开筛选面板后，报表前两行被遮挡，且面板不能收起，截图见附件。',
          '')),
  ('M05_test_3_1', '张伟', 'M05', 'P03', 'test_3', '2025-10-09 14:44:12', 0, '', '0MB',
   tm_doc('采集速度低于指标',
          '每分钟只能采集约 3000 条，指标为 5000 条。',
          '批次|条数|耗时\n1|30000|10 分 05 秒\n2|30000|9 分 48 秒')),
  ('M03_test_5_1', '刘洋', 'M03', 'P02', 'test_5', '2025-10-27 16:30:49', 0, '', '0MB',
   tm_doc('新款终端无法识别',
          '新款终端接入后服务器日志显示“未知型号”，无法完成注册。',
          '')),
  ('M02_test_2_2', '王芳', 'M02', 'P01', 'test_2', '2025-11-12 10:20:30', 0, '', '0MB',
   tm_doc('导出的盘点结果缺少合计行',
          '导出的盘点结果表最后没有数量和金额的合计行。',
          '')),
  ('M04_test_6_1', '陈静', 'M04', 'P02', 'test_6', '2025-11-12 13:15:00', 0, '', '0MB',
   tm_doc('版本查询接口超时',
          '终端离线时调用版本查询接口要等 60 秒才返回超时。',
          '')),
  ('M01_test_3_2', '刘洋', 'M01', 'P01', 'test_3', '2025-12-02 09:00:15', 0, '', '0MB',
   tm_doc('月末结转耗时长',
          '月末结转在测试库上用了 25 分钟，期间不能录入单据。',
          '')),
  ('M05_test_5_1', '李娜', 'M05', 'P03', 'test_5', '2025-12-19 15:55:05', 0, '', '0MB',
   tm_doc('采集客户端在 32 位系统上启动失败',
          '在 32 位系统上双击采集客户端后立即退出，没有任何提示。',
          ''));

-- An error report filed by another module: plain text in GBK, tagged "kwd", test type
-- test_1, the other columns at the table's defaults.
INSERT INTO `cs_gl` (`编号`, `错误编号`, `测试人员`, `模块编号`, `所属项目`, `格式`, `测试类型`, `测试提交时间`, `测试备注`) VALUES
  ('M01_test_1_1', 'P01_M01_2003_039', '王芳', 'M01', 'P01', 'kwd', 'test_1', '2026-01-07 08:30:12',
   tm_pack(CONVERT(CONCAT('模块版本号：\r\n', '2.0.00.06.1230', '\r\n\r\n',
                          '入库单保存失败：数据库返回“锁等待超时”。', '\r\n\r\n',
                          '用户备注：\r\n', '月初集中录入入库单时出现，重试两次后保存成功。') USING gbk)));

INSERT INTO `cs_gl` (`编号`, `测试人员`, `模块编号`, `所属项目`, `测试类型`, `测试提交时间`,
                     `是否有测试附件`, `测试附件文件名`, `测试附件大小`, `测试备注`) VALUES
  ('M03_test_2_2', '王芳', 'M03', 'P02', 'test_2', '2026-01-07 10:45:30', 0, '', '0MB',
   tm_doc('重连后会话没有恢复',
          '网络中断后终端自动重连成功，但服务器上的会话状态仍为离线。',
          '')),
  ('M01_test_2_5', '陈静', 'M01', 'P03', 'test_2', '2026-01-20 14:00:00', 0, '', '0MB',
   tm_doc('导出后日期格式错误',
          '报表导出到电子表格后，日期列变成了数字。',
          '')),
  ('M02_test_4_2', '李娜', 'M02', 'P01', 'test_4', '2026-02-10 09:30:40', 0, '', '0MB',
   tm_doc('盘点单状态图标不清楚',
          '“已盘点”和“未盘点”的图标颜色相近，很难区分。',
          '')),
  ('M04_test_2_2', '刘洋', 'M04', 'P02', 'test_2', '2026-03-03 11:22:33', 0, '', '0MB',
   tm_doc('升级后版本号没有刷新',
          '升级成功后设备信息页仍显示旧版本号，重启后才正确。',
          '')),
  ('M05_test_6_1', '王芳', 'M05', 'P03', 'test_6', '2026-03-03 15:10:09', 0, '', '0MB',
   tm_doc('采集接口没有校验签名',
          '采集接口接受了签名错误的请求并写入了数据。',
          '')),
  ('M01_test_5_1', '陈静', 'M01', 'P01', 'test_5', '2026-03-18 10:05:00', 0, '', '0MB',
   tm_doc('高分屏下入库界面模糊',
          '在缩放比例 150% 的显示器上，入库界面的文字和图标发虚。',
          '')),
  ('M01_test_3_3', '刘洋', 'M01', 'P03', 'test_3', '2026-04-08 09:20:18', 0, '', '0MB',
   tm_doc('大报表生成时内存占用过高',
          '生成全年明细报表时进程内存超过 2 GB，随后提示内存不足。',
          '报表范围|行数|内存峰值\n一个月|8 万|320 MB\n全年|96 万|2.1 GB')),
  ('M03_test_3_2', '王芳', 'M03', 'P02', 'test_3', '2026-04-08 10:48:52', 0, '', '0MB',
   tm_doc('长时间运行后内存持续增长',
          '服务连续运行 72 小时后内存从 300 MB 增长到 1.5 GB。',
          '')),
  ('M05_test_2_2', '李娜', 'M05', 'P03', 'test_2', '2026-04-08 16:12:27', 0, '', '0MB',
   tm_doc('采集失败没有告警',
          '数据源连接失败时任务标记为成功，也没有发出告警。',
          '')),
  ('M02_test_2_3', '张伟', 'M02', 'P01', 'test_2', '2026-05-14 13:33:13', 0, '', '0MB',
   tm_doc('盘点锁定后仍可出库',
          '仓库处于盘点锁定状态时，出库单仍然可以审核通过。',
          '')),
  ('M04_test_4_1', '陈静', 'M04', 'P02', 'test_4', '2026-06-09 09:09:09', 0, '', '0MB',
   tm_doc('升级进度条不动',
          '下载升级包期间进度条一直停在 0%，下载完成后直接跳到 100%。',
          '')),
  ('M01_test_2_6', '刘洋', 'M01', 'P01', 'test_2', '2026-07-01 10:30:00', 0, '', '0MB',
   tm_doc('入库退货缺少审批',
          '入库退货单保存后直接生效，没有经过审批流程。',
          '')),
  ('M03_test_6_2', '李娜', 'M03', 'P02', 'test_6', '2026-08-19 14:25:41', 0, '', '0MB',
   tm_doc('批量下发接口参数越界',
          '批量下发接口一次传入超过 1000 台终端时服务端报错退出。',
          '')),
  ('M05_test_4_1', '王芳', 'M05', 'P03', 'test_4', '2026-09-02 11:00:05', 0, '', '0MB',
   tm_doc('采集任务列表排序错乱',
          '按“下次执行时间”排序时，跨天的任务排在了前面。',
          '')),
  ('M01_test_4_3', '陈静', 'M01', 'P03', 'test_4', '2026-10-13 15:45:00', 0, '', '0MB',
   tm_doc('报表打印缺少页脚',
          '打印多页报表时从第二页起没有页脚和页码。',
          '')),
  ('M02_test_3_1', '刘洋', 'M02', 'P01', 'test_3', '2026-11-04 09:40:20', 0, '', '0MB',
   tm_doc('盘点单保存耗时长',
          '五千行的盘点单保存需要 30 秒。',
          '')),
  ('M04_test_5_1', '王芳', 'M04', 'P02', 'test_5', '2026-11-04 14:18:36', 0, '', '0MB',
   tm_doc('旧型号终端升级失败',
          '旧型号终端下载升级包后校验失败，提示“格式不支持”。',
          ''));

-- Feedback on about a third of the records.
UPDATE `cs_gl` SET `修改情况` = 1, `修改人员` = '张伟', `修改时间` = '2025-03-14 16:40:05',
  `是否有反馈附件` = 0, `反馈附件文件名` = '', `反馈附件大小` = '0MB',
  `反馈备注` = tm_doc('已修复',
    '保存入库单时没有提交库存事务。已在 1.2.1 版中修正，请回归测试。',
    '')
  WHERE `编号` = 'M01_test_2_1';
UPDATE `cs_gl` SET `修改情况` = 1, `修改人员` = '张伟', `修改时间` = '2025-03-15 11:20:00',
  `是否有反馈附件` = 0, `反馈附件文件名` = '', `反馈附件大小` = '0MB',
  `反馈备注` = tm_doc('已修复',
    '入库单号改由数据库统一生成，并禁止重复提交，重复问题已解决。',
    '')
  WHERE `编号` = 'M01_test_2_2';
UPDATE `cs_gl` SET `修改情况` = 1, `修改人员` = '张伟', `修改时间` = '2025-04-10 17:05:13',
  `是否有反馈附件` = 0, `反馈附件文件名` = '', `反馈附件大小` = '0MB',
  `反馈备注` = tm_doc('已优化',
    '为入库日期建立索引后，十万条记录的查询降到 0.4 秒。',
    '数据量|优化前|优化后\n1 万条|1.1 秒|0.1 秒\n10 万条|12.6 秒|0.4 秒')
  WHERE `编号` = 'M01_test_3_1';
UPDATE `cs_gl` SET `修改情况` = 1, `修改人员` = '刘洋', `修改时间` = '2025-04-25 10:12:48',
  `是否有反馈附件` = 0, `反馈附件文件名` = '', `反馈附件大小` = '0MB',
  `反馈备注` = tm_doc('已修复',
    '确认盘点时补充了差异调整单的生成逻辑。',
    '')
  WHERE `编号` = 'M02_test_2_1';
UPDATE `cs_gl` SET `修改情况` = 1, `修改人员` = '刘洋', `修改时间` = '2025-05-09 10:00:00',
  `是否有反馈附件` = 0, `反馈附件文件名` = '', `反馈附件大小` = '0MB',
  `反馈备注` = tm_doc('已修复',
    '定时器单位误用为“半分钟”，已改为秒。',
    '')
  WHERE `编号` = 'M03_test_2_1';
UPDATE `cs_gl` SET `修改情况` = 1, `修改人员` = '张伟', `修改时间` = '2025-06-30 09:30:00',
  `是否有反馈附件` = 0, `反馈附件文件名` = '', `反馈附件大小` = '0MB',
  `反馈备注` = tm_doc('已修复',
    '引导程序增加了双分区备份，断电后自动回退到旧版本。',
    '')
  WHERE `编号` = 'M04_test_2_1';
UPDATE `cs_gl` SET `修改情况` = 1, `修改人员` = '刘洋', `修改时间` = '2025-07-24 15:18:22',
  `是否有反馈附件` = 0, `反馈附件文件名` = '', `反馈附件大小` = '0MB',
  `反馈备注` = tm_doc('已修复',
    '已按文档返回 409，并同步更新了接口说明。',
    '')
  WHERE `编号` = 'M03_test_6_1';
UPDATE `cs_gl` SET `修改情况` = 1, `修改人员` = '陈静', `修改时间` = '2025-09-18 09:41:36',
  `是否有反馈附件` = 0, `反馈附件文件名` = '', `反馈附件大小` = '0MB',
  `反馈备注` = tm_doc('已修复',
    '报表字体改为包含扩展汉字的字体，标题显示正常。',
    '')
  WHERE `编号` = 'M01_test_2_4';
UPDATE `cs_gl` SET `修改情况` = 1, `修改人员` = '张伟', `修改时间` = '2025-11-03 14:27:10',
  `是否有反馈附件` = 0, `反馈附件文件名` = '', `反馈附件大小` = '0MB',
  `反馈备注` = tm_doc('已修复',
    '型号表中补充了新款终端，并改为从配置读取。',
    '')
  WHERE `编号` = 'M03_test_5_1';
UPDATE `cs_gl` SET `修改情况` = 1, `修改人员` = '张伟', `修改时间` = '2025-12-10 18:02:44',
  `是否有反馈附件` = 0, `反馈附件文件名` = '', `反馈附件大小` = '0MB',
  `反馈备注` = tm_doc('已优化',
    '结转改为按物料分批提交，耗时降到 4 分钟，期间可以录入单据。',
    '')
  WHERE `编号` = 'M01_test_3_2';
UPDATE `cs_gl` SET `修改情况` = 1, `修改人员` = '刘洋', `修改时间` = '2026-01-12 11:05:59',
  `是否有反馈附件` = 0, `反馈附件文件名` = '', `反馈附件大小` = '0MB',
  `反馈备注` = tm_doc('已修复',
    '重连时补发了会话恢复消息。',
    '')
  WHERE `编号` = 'M03_test_2_2';
UPDATE `cs_gl` SET `修改情况` = 1, `修改人员` = '张伟', `修改时间` = '2026-03-05 16:45:20',
  `是否有反馈附件` = 0, `反馈附件文件名` = '', `反馈附件大小` = '0MB',
  `反馈备注` = tm_doc('已修复',
    '升级完成后立即刷新设备信息缓存。',
    '')
  WHERE `编号` = 'M04_test_2_2';
UPDATE `cs_gl` SET `修改情况` = 1, `修改人员` = '陈静', `修改时间` = '2026-04-15 10:30:00',
  `是否有反馈附件` = 0, `反馈附件文件名` = '', `反馈附件大小` = '0MB',
  `反馈备注` = tm_doc('已优化',
    '明细改为分页读取并流式写出，全年报表的内存峰值降到 410 MB，说明见附件。',
    '')
  WHERE `编号` = 'M01_test_3_3';
UPDATE `cs_gl` SET `修改情况` = 1, `修改人员` = '陈静', `修改时间` = '2026-04-20 09:15:42',
  `是否有反馈附件` = 0, `反馈附件文件名` = '', `反馈附件大小` = '0MB',
  `反馈备注` = tm_doc('已修复',
    '连接失败时任务标记为失败并发送告警邮件。',
    '')
  WHERE `编号` = 'M05_test_2_2';
UPDATE `cs_gl` SET `修改情况` = 1, `修改人员` = '刘洋', `修改时间` = '2026-08-21 17:36:08',
  `是否有反馈附件` = 0, `反馈附件文件名` = '', `反馈附件大小` = '0MB',
  `反馈备注` = tm_doc('已修复',
    '增加了数量校验，超过上限时返回明确的错误信息。',
    '')
  WHERE `编号` = 'M03_test_6_2';

-- Attachments: the files' bytes as they are (a 16×16 PNG, UTF-8 texts, an RTF document in
-- code page 936), then the owning records' flags, file names joined by "," and size texts
-- (the compressed bundle of files this small is 0 MB).
INSERT INTO `cs_fj` (`编号`, `附件类别`, `文件名`, `项目`, `模块`, `附件`) VALUES
  ('M01_test_2_1', '测试附件', '截图.png', 'P01', 'M01',
   X'89504E470D0A1A0A0000000D4948445200000010000000100802000000909168360000001C4944415478DA63F84F2260A0A3860B060678D0A886E1A361D0243E001F70490B224C91290000000049454E44AE426082'),
  ('M01_test_2_1', '测试附件', '日志.txt', 'P01', 'M01',
   CONVERT('2025-03-12 09:14:58 [INFO] 入库单 RK20250312001 保存开始\n2025-03-12 09:14:58 [INFO] 明细 3 行写入完成\n2025-03-12 09:14:59 [WARN] 库存事务未提交，连接已归还连接池\n2025-03-12 09:14:59 [INFO] 入库单 RK20250312001 保存结束\n' USING utf8mb4)),
  ('M01_test_2_1', '反馈附件', '修复说明.txt', 'P01', 'M01',
   CONVERT('保存入库单时库存事务与单据写入放在同一事务中提交。\n回归用例：入库单保存后立即查询库存台账，数量应同步增加。\n' USING utf8mb4)),
  ('M03_test_3_1', '测试附件', '日志.txt', 'P02', 'M03',
   CONVERT('2025-05-06 13:20:01 [INFO] 模拟终端 200 台，上报间隔 1 秒\n2025-05-06 13:21:01 [WARN] 接收队列已满，丢弃 41 包\n2025-05-06 13:22:01 [WARN] 接收队列已满，丢弃 57 包\n2025-05-06 13:23:01 [INFO] 统计：发送 12000 包，接收 11580 包，丢包率 3.5%\n' USING utf8mb4)),
  ('M01_test_4_2', '测试附件', '截图.png', 'P03', 'M01',
   X'89504E470D0A1A0A0000000D4948445200000010000000100802000000909168360000001C4944415478DA63F84F2260A0A3860B060678D0A886E1A361D0243E001F70490B224C91290000000049454E44AE426082'),
  ('M01_test_3_3', '反馈附件', '说明.doc', 'P03', 'M01',
   CONVERT('{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 宋体;}}\n\\f0\\fs21 全年明细报表内存优化说明\\par\n1. 明细数据按每页 5000 行分页读取。\\par\n2. 报表内容边生成边写出，不再整体缓存。\\par\n3. 全年报表内存峰值由 2.1 GB 降到 410 MB。\\par\n}\n' USING gbk));
UPDATE `cs_gl` SET `是否有测试附件` = 1, `测试附件文件名` = '截图.png,日志.txt', `测试附件大小` = '0MB'
  WHERE `编号` = 'M01_test_2_1';
UPDATE `cs_gl` SET `是否有反馈附件` = 1, `反馈附件文件名` = '修复说明.txt', `反馈附件大小` = '0MB'
  WHERE `编号` = 'M01_test_2_1';
UPDATE `cs_gl` SET `是否有测试附件` = 1, `测试附件文件名` = '日志.txt', `测试附件大小` = '0MB'
  WHERE `编号` = 'M03_test_3_1';
UPDATE `cs_gl` SET `是否有测试附件` = 1, `测试附件文件名` = '截图.png', `测试附件大小` = '0MB'
  WHERE `编号` = 'M01_test_4_2';
UPDATE `cs_gl` SET `是否有反馈附件` = 1, `反馈附件文件名` = '说明.doc', `反馈附件大小` = '0MB'
  WHERE `编号` = 'M01_test_3_3';

DROP FUNCTION tm_doc;
DROP FUNCTION tm_pack;
